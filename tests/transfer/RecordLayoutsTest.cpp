// The one description of each record type's line: it fills its line, and
// the writer, the readers of the current version and the default data's
// reader take their fields from it.
#include "support/TestApp.h"
#include "transfer/RecordOrder.h"
#include "transfer/RecordWriter.h"
#include "transfer/defaults/DefaultDataLayout.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/AbiturRecordReader.h"
#include "transfer/reader/AddressRecordReader.h"
#include "transfer/reader/ClassChildReaders.h"
#include "transfer/reader/ClassRecordReader.h"
#include "transfer/reader/LeaverRecordReaders.h"
#include "transfer/reader/SchoolDataReaders.h"
#include "transfer/reader/SchoolPartsReaders.h"
#include "transfer/reader/SchoolRecordReader.h"
#include "transfer/reader/SchoolSheetReaders.h"
#include "transfer/reader/SchoolTotalsReader.h"
#include "transfer/reader/SheetRecordReaders.h"
#include "transfer/reader/TeacherRecordReaders.h"
#include "transfer/reader/TeachingRecordReader.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using transfer::FieldDef;
using transfer::FieldRule;
using transfer::RecordLayout;
namespace layouts = transfer::layouts;
namespace reader = transfer::reader;

std::string TypeOf(const RecordLayout& layout)
{
    return layout.recordType().toStdString();
}

// Every character of the line belongs to exactly one field: none is left
// out, none is claimed twice, none lies past the line's length; the record
// type and the school number lead.
TEST(RecordLayouts, EveryLayoutFillsItsLineExactly)
{
    QStringList types;
    for (const RecordLayout* layout : layouts::All()) {
        SCOPED_TRACE(TypeOf(*layout));
        ASSERT_GT(layout->lineLength(), 8);
        std::vector<int> claimed(static_cast<std::size_t>(layout->lineLength()) + 1, 0);
        for (const FieldDef& field : layout->fields()) {
            SCOPED_TRACE(field.position);
            ASSERT_GT(field.width, 0);
            ASSERT_GE(field.position, 1);
            ASSERT_LE(field.position + field.width - 1, layout->lineLength());
            for (int i = field.position; i < field.position + field.width; ++i)
                ++claimed[static_cast<std::size_t>(i)];
            // The value after the reset fits its field.
            EXPECT_LE(static_cast<int>(std::char_traits<char16_t>::length(field.reset)), field.width);
            // A field read or filled from a column names it.
            const bool fromColumn = field.rule == FieldRule::Text || field.rule == FieldRule::TrimmedText
                                    || field.rule == FieldRule::UpperText || field.rule == FieldRule::WholeNumber
                                    || field.rule == FieldRule::Hours || field.rule == FieldRule::YesNo;
            if (fromColumn || field.cut != transfer::Cut::Skipped || field.preset != transfer::DefaultRule::None) {
                EXPECT_NE(*field.source, 0);
            }
        }
        for (int i = 1; i <= layout->lineLength(); ++i)
            EXPECT_EQ(claimed[static_cast<std::size_t>(i)], 1) << "position " << i;
        EXPECT_EQ(layout->gaps(), QString());

        ASSERT_GE(layout->fields().size(), 3);
        const FieldDef& type = layout->fields()[0];
        EXPECT_EQ(type.rule, FieldRule::Constant);
        EXPECT_EQ(QString::fromUtf16(type.reset), layout->recordType());
        EXPECT_EQ(layout->fields()[1].position, 3);
        EXPECT_EQ(layout->fields()[1].width, 6);
        EXPECT_EQ(layouts::Find(layout->recordType()), layout);
        types.append(layout->recordType());
    }
    // One layout a record type, in the order of the types.
    QStringList sorted = types;
    sorted.sort();
    sorted.removeDuplicates();
    EXPECT_EQ(types, sorted);
    EXPECT_EQ(layouts::Find(QStringLiteral("99")), nullptr);

    // A layout that leaves a character out, claims one twice or ends past
    // its line is told apart.
    const RecordLayout gap(QStringLiteral("98"), 12, {{1, 2, u"", FieldRule::Constant, u"98"},
                                                     {3, 6, u"", FieldRule::SchoolNumber},
                                                     {10, 3}});
    const RecordLayout overlap(QStringLiteral("97"), 12, {{1, 2, u"", FieldRule::Constant, u"97"},
                                                         {3, 6, u"", FieldRule::SchoolNumber},
                                                         {8, 5}});
    const RecordLayout longer(QStringLiteral("96"), 10, {{1, 2, u"", FieldRule::Constant, u"96"},
                                                        {3, 6, u"", FieldRule::SchoolNumber},
                                                        {9, 4}});
    for (const RecordLayout* wrong : {&gap, &overlap, &longer})
        EXPECT_NE(wrong->gaps(), QString()) << TypeOf(*wrong);
}

// The teacher list's line, which the line check and the reader share, is
// laid out as the records are, but no record type of the file.
TEST(RecordLayouts, TheTeacherListFillsItsLineAndIsNoRecordType)
{
    const RecordLayout& list = layouts::TeacherList();
    EXPECT_EQ(list.gaps(), QString());
    EXPECT_EQ(layouts::Find(list.recordType()), nullptr);
    for (const char16_t* column : {u"L61LEHK", u"L61PS", u"L61SERN", u"Software", u"SoftwareVersion"}) {
        ASSERT_NE(list.find(column), nullptr) << QString::fromUtf16(column).toStdString();
        EXPECT_EQ(list.find(QString::fromUtf16(column).toLower()), list.find(column));
    }
    EXPECT_EQ(list.find(u"L61LNAM"), nullptr);
    EXPECT_EQ(list.find(u""), nullptr);
}

// The writer of each record type writes the line of its layout.
TEST(RecordLayouts, EveryWriterWritesTheLayoutOfItsRecordType)
{
    for (const RecordLayout* layout : layouts::All()) {
        const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(layout->recordType());
        ASSERT_NE(writer, nullptr) << TypeOf(*layout);
        EXPECT_EQ(writer->layout, layout) << TypeOf(*layout);
    }
}

// The default data's reader takes the layout's fields as they stand: each
// of its fields is the layout's field at that position, but for what the
// office's lines carry behind the line.
TEST(RecordLayouts, DefaultDataTakeTheFieldsOfTheLayouts)
{
    const QVector<const transfer::defaults::DefaultRecordLayout*> presets = transfer::defaults::DefaultLayouts();
    ASSERT_EQ(presets.size(), 9);
    for (const transfer::defaults::DefaultRecordLayout* preset : presets) {
        SCOPED_TRACE(preset->recordType.toStdString());
        const RecordLayout* layout = layouts::Find(preset->recordType);
        ASSERT_NE(layout, nullptr);
        int taken = 0;
        for (const transfer::defaults::DefaultField& field : preset->fields) {
            SCOPED_TRACE(field.position);
            if (field.position > layout->lineLength()) {
                EXPECT_LE(field.position + field.width - 1, preset->lineLength);
                continue;
            }
            const FieldDef& current = layout->at(field.position);
            ASSERT_EQ(current.position, field.position);
            EXPECT_EQ(field.width, current.width);
            EXPECT_EQ(QString::fromUtf16(field.column), QString::fromUtf16(current.source));
            EXPECT_EQ(field.rule, current.preset);
            ++taken;
        }
        EXPECT_GT(taken, 1);
    }
}

struct CurrentReader {
    const char* type;
    const reader::ReaderLayout& (*layout)();
    int variant = 0;  // the reader's choice of layout for a current line
};

const reader::ReaderLayout& Detail62() { return reader::TeacherDetailLayout(62); }
const reader::ReaderLayout& Detail63() { return reader::TeacherDetailLayout(63); }
const reader::ReaderLayout& Detail64() { return reader::TeacherDetailLayout(64); }
const reader::ReaderLayout& Detail65() { return reader::TeacherDetailLayout(65); }
const reader::ReaderLayout& Detail66() { return reader::TeacherDetailLayout(66); }
const reader::ReaderLayout& Detail67() { return reader::TeacherDetailLayout(67); }
const reader::ReaderLayout& Detail68() { return reader::TeacherDetailLayout(68); }

// The readers of the record types the program writes, each with the layout
// it reads a current line by (record 82: the line carries the origin school).
const CurrentReader kCurrentReaders[] = {
    {"01", reader::Record01Layout, reader::NormalLayout},
    {"02", reader::Record02Layout}, {"03", reader::Record03Layout}, {"05", reader::Record05Layout},
    {"42", reader::Record42LongLayout}, {"43", reader::Record43Layout}, {"51", reader::Record51Layout},
    {"54", reader::Record54Layout}, {"61", reader::Record61Layout}, {"62", Detail62}, {"63", Detail63},
    {"64", Detail64}, {"65", Detail65}, {"66", Detail66}, {"67", Detail67}, {"68", Detail68},
    {"71", reader::Record71Layout}, {"81", reader::Record81Layout}, {"82", reader::Record82Layout, 1},
    {"83", reader::Record83Layout}, {"84", reader::Record84Layout}, {"85", reader::Record85Layout},
    {"86", reader::Record86Layout}, {"87", reader::Record87Layout}, {"88", reader::Record88Layout},
    {"89", reader::Record89Layout}, {"90", reader::Record90Layout}, {"93", reader::Record93Layout},
    {"94", reader::Record94Layout}, {"95", reader::Record95Layout}, {"96", reader::Record96Layout},
    {"97", reader::Record97Layout}, {"98", reader::Record98Layout},
};

struct Place {
    int position = 0;
    int width = 0;
    transfer::Cut cut = transfer::Cut::Skipped;
    transfer::Merge merge = transfer::Merge::Set;
};

// Where a reader's layout puts each field it takes, for a line of the
// context: the column's first field that is present, as cutting a line
// finds it.
std::map<QString, Place> PlacesOf(const reader::ReaderLayout& layout, const reader::CutContext& context)
{
    std::map<QString, Place> places;
    int start = 9;
    for (const reader::ReaderField& field : layout.fields) {
        if (field.present && !field.present(context))
            continue;
        const int width = reader::FieldWidth(layout, field);
        const QString column = QString::fromUtf16(field.column).toUpper();
        if (field.cut != transfer::Cut::Skipped && !column.isEmpty() && !places.count(column))
            places[column] = {start, width, field.cut, field.merge};
        start += width;
    }
    return places;
}

// A line of the current version is read where the writer put its fields,
// each field the layout says the readers take, at its width and with the
// cut the layout gives.
TEST(RecordLayouts, TheReadersCutACurrentLineWhereTheWriterPutsItsFields)
{
    testing_support::TestApp t;
    // In the department data every field of a current line is read.
    t.app.DepartmentMode = true;
    reader::RecordFileValues file;
    file.FileVersionCode = QStringLiteral("V730");
    for (const CurrentReader& r : kCurrentReaders) {
        SCOPED_TRACE(r.type);
        const RecordLayout* layout = layouts::Find(QString::fromLatin1(r.type));
        ASSERT_NE(layout, nullptr);
        const reader::ReaderLayout& read = r.layout();
        EXPECT_EQ(read.recordType, layout->recordType());
        // Every field of another version stands where the reader's table
        // puts it, and every presence names a field.
        EXPECT_EQ(read.misplaced, QStringList());
        const reader::CutContext context{file, t.app, layout->lineLength(), false, r.variant};
        const std::map<QString, Place> places = PlacesOf(read, context);
        int compared = 0;
        for (const FieldDef& field : layout->fields()) {
            if (field.cut == transfer::Cut::Skipped)
                continue;
            const QString column = QString::fromUtf16(field.source).toUpper();
            SCOPED_TRACE(column.toStdString());
            const auto place = places.find(column);
            ASSERT_NE(place, places.end());
            EXPECT_EQ(place->second.position, field.position);
            EXPECT_EQ(place->second.width, field.width);
            EXPECT_EQ(place->second.cut, field.cut);
            EXPECT_EQ(place->second.merge, field.merge);
            EXPECT_EQ(reader::FieldPosition(read, context, column), field.position);
            ++compared;
        }
        EXPECT_GT(compared, 0);
    }
}

}  // namespace
