#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace platform {

// A failure as the program reports it: the engine's or the runtime's error
// number (Jet error numbers such as 3031, file error 70, ...) and its text.
struct Error {
    int number = 0;
    QString description;
};

// Either a value or an Error. Callers cannot read the value without deciding
// what a failure means: value() on a failed result is a programming error.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}  // NOLINT: implicit by design
    Result(Error error) : m_state(std::move(error)) {}  // NOLINT

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<T>(m_state); }
    T& value() & { return std::get<T>(m_state); }
    // By value, so that `for (x : f().value())` holds no reference to the
    // temporary result.
    T value() && { return std::get<T>(std::move(m_state)); }
    T valueOr(T fallback) const { return ok() ? std::get<T>(m_state) : std::move(fallback); }

    const Error& error() const { return std::get<Error>(m_state); }

private:
    std::variant<T, Error> m_state;
};

// A result without a value: success, or an Error.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : m_failed(true), m_error(std::move(error)) {}  // NOLINT

    static Status success() { return {}; }
    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return m_error; }

private:
    bool m_failed = false;
    Error m_error;
};

// The first failure among several steps that each give a result: the value
// of a step that succeeded, an empty value after a failure, which is kept
// to be returned once all steps are taken (a loader that reads several
// tables, a run that loads several kinds of data).
class FirstFailure {
public:
    template <typename T>
    T take(Result<T> result)
    {
        if (result.ok())
            return std::move(result).value();
        note(result.error());
        return T{};
    }
    void note(const Status& status)
    {
        if (!status.ok() && m_first.ok())
            m_first = status;
    }
    bool failed() const { return !m_first.ok(); }
    const Status& status() const { return m_first; }
    // The value when every step succeeded, else the first failure.
    template <typename T>
    Result<T> result(T value) const
    {
        if (failed())
            return m_first.error();
        return Result<T>(std::move(value));
    }

private:
    Status m_first;
};

}  // namespace platform
