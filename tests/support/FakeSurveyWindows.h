#pragma once

#include "plausi/data/SurveyWindowReader.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

// The open survey windows as the check-data readers see them, laid out by
// the tests. A namespace of their own keeps them apart from the form-window
// fakes of FakeForms.h, whose FakeWindow is another class.
namespace testing_support::survey_windows {

// A grid of a survey window as the tests lay it out: the columns it has and
// its rows of cell texts. A cell a row does not give shows the empty text.
class FakeGrid : public plausi::data::SurveyGridReader {
public:
    FakeGrid& row(const QMap<QString, QString>& cells)
    {
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            if (!columns.contains(it.key(), Qt::CaseInsensitive))
                columns.append(it.key());
        rows.append(cells);
        if (current == 0)
            current = 1;
        return *this;
    }

    int currentRow() const override { return current; }
    std::optional<QString> cellText(int r, const QString& column) const override
    {
        if (!columns.contains(column, Qt::CaseInsensitive) || r < 1 || r > rows.size())
            return std::nullopt;
        const QMap<QString, QString>& cells = rows.at(r - 1);
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                return it.value();
        return QString();
    }
    int recordCount() const override { return records.value_or(static_cast<int>(rows.size())); }

    QStringList columns;
    QList<QMap<QString, QString>> rows;
    int current = 0;
    std::optional<int> records;  // the bound record count, when not the rows
};

class FakeWindow : public plausi::data::SurveyWindowReader {
public:
    FakeGrid& grid(const QString& name) { return grids[name]; }
    FakeWindow& box(const QString& name, int index, const QString& text)
    {
        boxes[{name, index}] = text;
        return *this;
    }

    const plausi::data::SurveyGridReader* grid(const QString& name) const override
    {
        const auto it = grids.find(name);
        return it == grids.end() ? nullptr : &it->second;
    }
    std::optional<QString> textBox(const QString& name, int index = -1) const override
    {
        const auto it = boxes.constFind({name, index});
        if (it == boxes.cend())
            return std::nullopt;
        return *it;
    }
    QString activeGrid() const override { return active; }

    std::map<QString, FakeGrid> grids;
    QHash<std::pair<QString, int>, QString> boxes;
    QString active;
};

class FakeWindows : public plausi::data::OpenSurveyWindows {
public:
    FakeWindow& open(const QString& form) { return m_windows[form]; }
    void close(const QString& form) { m_windows.erase(form); }

    const plausi::data::SurveyWindowReader* window(const QString& form) const override
    {
        const auto it = m_windows.find(form);
        return it == m_windows.end() ? nullptr : &it->second;
    }

private:
    std::map<QString, FakeWindow> m_windows;
};

}  // namespace testing_support::survey_windows
