#pragma once

#include "platform/base/Result.h"

#include <QString>

// The school's comments on its findings (Satz03, one row per comment with a
// running number) and its single contact-person row (Satz05).
namespace core {
class App;
}

namespace errors {

inline constexpr int kCommentMaxLength = 255;

// The comments of the school in the order of their running numbers.
QString CommentsStatement();

// Makes the school's contact-person row when it has none.
platform::Status EnsureContactPersonRow(core::App& app);

struct ContactPerson {
    QString name;   // N05ANAME
    QString phone;  // N05ATNR
    QString email;  // N05AEMAIL
};
platform::Result<ContactPerson> ReadContactPerson(core::App& app);
platform::Status WriteContactPerson(core::App& app, const ContactPerson& person);

// Whether the school has a comment that is empty or blank.
platform::Result<bool> HasEmptyComment(core::App& app);

// The running number of a new comment: the highest number plus 1, or 1.
platform::Result<int> NextCommentNumber(core::App& app);

// Adds a comment row with the given number, tagged with the survey form
// from which the window was opened.
platform::Status AddComment(core::App& app, int number, const QString& belegCode, const QString& belegName);

// Stores the text of the comment with the running number and its change time.
platform::Status StoreCommentText(core::App& app, const QString& number, const QString& text);

// Deletes the school's comments that are empty or blank.
platform::Status DeleteEmptyComments(core::App& app);

// What a key typed into the comment text does.
enum class CommentKey {
    Accept,           // typed (";" already turned into ",")
    RefuseLineBreak,  // Enter or Ctrl+Enter
    RefuseNoRow,      // the school has no comment row yet
};
CommentKey FilterCommentKey(QChar& typed, bool schoolHasComment);

// The messages of the refusals.
QString LineBreakRefusedText(const QString& lineBreak);
inline const QString kNoCommentRowText = QStringLiteral("Bitte zuerst einen Datensatz anlegen.");
QString EmptyCommentExistsText(const QString& lineBreak);

}  // namespace errors
