#pragma once

#include "platform/base/Result.h"
#include "transfer/reader/ReaderFrame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The header record 00, the versions a reading accepts, and the check that
// a file's declared lesson-unit model agrees with its teacher data.
namespace transfer::reader {

// The version codes of the date-version stamps the readers know.
inline constexpr const char16_t* kVersion551 = u"V551";
inline constexpr const char16_t* kVersion720 = u"V720";
inline constexpr const char16_t* kVersion730 = u"V730";
inline constexpr const char16_t* kVersionA000 = u"A000";

// ReadHeaderRecord: FileVersionCode from characters 15-18 of the first run
// of "00" lines (the last of them counts); empty without a header.
void ReadHeaderRecord(ReaderCall& call);

// The two characters of a record-01 line that hold its declared model, and
// the weekly obligation of a record-61 line, where the file's version puts
// them.
int DeclaredModelPosition(const core::App& app, const RecordFileValues& file, int lineLength);
double TeacherObligation(const RecordFileValues& file, const QString& teacherLine);

// CheckRecordFileTimeModel: True when the reading may go on. A declared
// hour model whose teachers' average obligation is above 100, or a minute
// model with an average below 100, is a contradiction; the user may have
// record 01 corrected (RewriteRecordFileModel) or end the reading. Sets
// FileVersionCode from the header as it goes.
bool CheckRecordFileTimeModel(core::App& app, RecordFileValues& file, const QString& path);
// The same over the file's bytes as the caller read them, so that a reading
// looks at its file once; after a correction content holds the bytes the
// file was rewritten to.
bool CheckRecordFileTimeModel(core::App& app, RecordFileValues& file, const QString& path, QByteArray& content);
// The same over the lines the caller already cut from content
// (platform::text::lineViews), so that the file is cut into lines once for
// this check and for its decoding; after a correction lines are those of
// the new content.
bool CheckRecordFileTimeModel(core::App& app, RecordFileValues& file, const QString& path, QByteArray& content,
                              QList<QByteArrayView>& lines);

// RewriteRecordFileModel: keeps the file as it was under path + ".bak", then
// replaces it in one step by a copy whose record-01 lines carry the model
// code ("01" or "45"). On a failure the file stays as it was and the
// failure is returned.
platform::Status RewriteRecordFileModel(core::App& app, const QString& code, const QString& path);

}  // namespace transfer::reader
