/*
 * Reads and writes the current school's rows in two tables of the survey database, the numbered
 * comments in Satz03 and the contact person in Satz05, and decides which typed keys a comment
 * accepts. Functions that run a query bind CurrentSchoolNumber and hand a database error back to
 * the caller without showing it. A new comment takes its number from NextCommentNumber, gets its
 * row from AddComment and its text later from StoreCommentText. Until then the row carries no text
 * from here, which is the state that HasEmptyComment looks for and DeleteEmptyComments removes.
 */
#include "errors/Comments.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QDateTime>

namespace errors {

namespace {

// Precondition for the functions below that query: SurveyDb is set.
platform::db::Database& survey(core::App& app)
{
    return *app.db.SurveyDb;
}

// Drops the number carried by a successful result and keeps the error.
platform::Status done(const platform::Result<int>& result)
{
    return result.ok() ? platform::Status() : platform::Status(result.error());
}

// IsNull is tested separately because Trim of Null compared with '' gives Null, not True. Counting
// and deleting share this text, so both pick the same rows.
const QString kEmptyComment = QStringLiteral("(IsNull(B03KOMMENTAR) Or Trim(B03KOMMENTAR) = '')");

}  // namespace

QString CommentsStatement()
{
    // The running number is stored as text, so Val is needed to put "10" after "9".
    return QStringLiteral("Select * From Satz03 Where zSNR = ? Order By Val(B03LfdNr)");
}

platform::Status EnsureContactPersonRow(core::App& app)
{
    const QString& number = app.school.CurrentSchoolNumber;
    auto rows = survey(app).countRows(QStringLiteral("SELECT * FROM Satz05 WHERE zSNR = ?"), {number});
    if (!rows.ok())
        return rows.error();
    if (rows.value() > 0)
        return {};
    return done(survey(app).execute(QStringLiteral("INSERT INTO Satz05 (zSNR) VALUES (?)"), {number}));
}

platform::Result<ContactPerson> ReadContactPerson(core::App& app)
{
    auto opened = survey(app).openRecordset(
        QStringLiteral("SELECT N05ANAME, N05ATNR, N05AEMAIL FROM Satz05 WHERE zSNR = ?"), {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    ContactPerson person;
    platform::db::Recordset& row = *opened.value();
    if (!row.eof()) {
        person.name = row.value(QStringLiteral("N05ANAME")).toString();
        person.phone = row.value(QStringLiteral("N05ATNR")).toString();
        person.email = row.value(QStringLiteral("N05AEMAIL")).toString();
    }
    return person;
}

platform::Status WriteContactPerson(core::App& app, const ContactPerson& person)
{
    // Longer entries are cut to 55, 25 and 80 characters. The UPDATE changes nothing when the
    // school has no row, and done() drops the count, so EnsureContactPersonRow has to run first.
    return done(survey(app).execute(
        QStringLiteral("UPDATE Satz05 SET N05ANAME = ?, N05ATNR = ?, N05AEMAIL = ? WHERE zSNR = ?"),
        {person.name.left(55), person.phone.left(25), person.email.left(80), app.school.CurrentSchoolNumber}));
}

platform::Result<bool> HasEmptyComment(core::App& app)
{
    auto rows = survey(app).countRows(u"SELECT * FROM Satz03 WHERE zSNR = ? And " + kEmptyComment,
                                      {app.school.CurrentSchoolNumber});
    if (!rows.ok())
        return rows.error();
    return rows.value() > 0;
}

platform::Result<int> NextCommentNumber(core::App& app)
{
    auto highest = survey(app).scalar(QStringLiteral("SELECT Max(Val(B03LfdNr)) FROM Satz03 WHERE zSNR = ?"),
                                      {app.school.CurrentSchoolNumber});
    if (!highest.ok())
        return highest.error();
    // Max over no rows gives Null, which makes the first comment number 1. With the numbers 1, 2
    // and 7 the next is 8; gaps are not refilled.
    if (highest.value().isNull())
        return 1;
    return static_cast<int>(highest.value().toDouble()) + 1;
}

platform::Status AddComment(core::App& app, int number, const QString& belegCode, const QString& belegName)
{
    return done(survey(app).execute(
        QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03BELEG, B03BELEGNAME, geändert) VALUES (?, ?, ?, ?, ?)"),
        {app.school.CurrentSchoolNumber, QString::number(number), belegCode, belegName, QDateTime::currentDateTime()}));
}

platform::Status StoreCommentText(core::App& app, const QString& number, const QString& text)
{
    return done(survey(app).execute(
        QStringLiteral("UPDATE Satz03 SET B03KOMMENTAR = ?, geändert = ? WHERE zSNR = ? AND B03LfdNr = ?"),
        {text.left(kCommentMaxLength), QDateTime::currentDateTime(), app.school.CurrentSchoolNumber, number}));
}

platform::Status DeleteEmptyComments(core::App& app)
{
    return done(survey(app).execute(u"Delete * From Satz03 Where zSNR = ? And " + kEmptyComment,
                                    {app.school.CurrentSchoolNumber}));
}

CommentKey FilterCommentKey(QChar& typed, bool schoolHasComment)
{
    // Line breaks are tested first, so Enter gets this answer even when the school has no row.
    if (typed == QChar(13) || typed == QChar(10))
        return CommentKey::RefuseLineBreak;
    // The caller's character is changed in place, also when the key is then refused for want of a
    // row.
    if (typed == u';')
        typed = u',';
    if (!schoolHasComment)
        return CommentKey::RefuseNoRow;
    return CommentKey::Accept;
}

QString LineBreakRefusedText(const QString& lineBreak)
{
    return u"Bitte keinen Zeilenumbruch eingeben," + lineBreak + u"d.h. keine der Tasten <Return> oder" + lineBreak
           + u"<Strg>+<Return> drücken.";
}

QString EmptyCommentExistsText(const QString& lineBreak)
{
    return u"Es existiert mindestens ein Datensatz, mit leerem Kommentarfeld." + lineBreak
           + u"Bitte nutzen Sie diesen Datensatz für Ihren Kommentar, bevor Sie einen neuen anlegen.";
}

}  // namespace errors
