/*
 * Resolves a record type's two-character text in two independent ways: to the function that reads
 * its lines into the database, and to the field layouts that function cuts them by. The first is a
 * search in a constant table, the second a switch over the type as a number. Neither lookup
 * changes any state. A new type needs an entry in both, since nothing ties the table to the
 * switch.
 */
#include "transfer/reader/RecordReaders.h"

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

namespace transfer::reader {

namespace {

// An entry says only which function takes the type, not that rows will be stored: ReadSatz45, for
// one, returns at once unless the school is private. The order of entries has no effect, as each
// type stands here once.
const RecordReaderDef kReaders[] = {
    {u"01", ReadSatz01},
    {u"02", ReadSatz02},
    {u"03", ReadSatz03},
    {u"04", ReadSatz04},
    {u"05", ReadSatz05},
    {u"42", ReadSatz42},
    {u"43", ReadSatz43},
    {u"45", ReadSatz45},
    {u"46", ReadSatz46},
    {u"47", ReadSatz47},
    {u"48", ReadSatz48},
    {u"49", ReadSatz49},
    {u"51", ReadSatz51},
    {u"54", ReadSatz54},
    {u"61", ReadSatz61},
    {u"62", ReadSatz62},
    {u"63", ReadSatz63},
    {u"64", ReadSatz64},
    {u"65", ReadSatz65},
    {u"66", ReadSatz66},
    {u"67", ReadSatz67},
    {u"68", ReadSatz68},
    {u"71", ReadSatz71},
    {u"72", ReadSatz72},
    {u"81", ReadSatz81},
    {u"82", ReadSatz82},
    {u"83", ReadSatz83},
    {u"84", ReadSatz84},
    {u"85", ReadSatz85},
    {u"86", ReadSatz86},
    {u"87", ReadSatz87},
    {u"88", ReadSatz88},
    {u"89", ReadSatz89},
    {u"90", ReadSatz90},
    {u"91", ReadSatz91},
    {u"92", ReadSatz92},
    {u"93", ReadSatz93},
    {u"94", ReadSatz94},
    {u"95", ReadSatz95},
    {u"96", ReadSatz96},
    {u"97", ReadSatz97},
    {u"98", ReadSatz98},
    {u"99", ReadSatz99},
};

}  // namespace

// The caller does not own the layouts. Those of records 42 to 49 are constants built at program
// start in another source file, so a static initialiser elsewhere must not call this: they may not
// be built yet.
QList<const ReaderLayout*> ReaderLayoutsOf(const QString& recordType)
{
    // The size test comes first so that at(0) and at(1) stay within the text. Without the digit
    // test, toInt would also accept "+5" and pick record 05's layout. "05" gives 5, "LS" gives -1
    // and so an empty list.
    const int type = recordType.size() == 2 && recordType.at(0).isDigit() && recordType.at(1).isDigit()
                         ? recordType.toInt()
                         : -1;
    switch (type) {
    case 1: return {&Record01Layout()};
    case 2: return {&Record02Layout()};
    case 3: return {&Record03Layout()};
    case 5: return {&Record05Layout()};
    // ReadSatz42 chooses line by line: in a file of kVersion720 a line of 127 characters is cut by
    // the short layout, one of 128 by the long; other versions use the long one throughout.
    case 42: return {&Record42ShortLayout(), &Record42LongLayout()};
    case 43: return {&Record43Layout()};
    case 45: return {&Record45Layout()};
    case 46: return {&Record46Layout()};
    case 47: return {&Record47Layout()};
    case 48: return {&Record48Layout()};
    case 49: return {&Record49Layout()};
    case 51: return {&Record51Layout()};
    case 54: return {&Record54Layout()};
    case 61: return {&Record61Layout()};
    case 62: case 63: case 64: case 65: case 66: case 67: case 68: return {&TeacherDetailLayout(type)};
    case 71: return {&Record71Layout()};
    case 72: return {&Record72Layout()};
    case 81: return {&Record81Layout()};
    case 82: return {&Record82Layout()};
    case 83: return {&Record83Layout()};
    case 84: return {&Record84Layout(), &Record84ReplaceLayout()};
    case 85: return {&Record85Layout()};
    case 86: return {&Record86Layout()};
    case 87: return {&Record87Layout()};
    case 88: return {&Record88Layout()};
    case 89: return {&Record89Layout()};
    case 90: return {&Record90Layout()};
    case 91: return {&Record91Layout()};
    case 92: return {&Record92Layout()};
    case 93: return {&Record93Layout()};
    case 94: return {&Record94Layout()};
    case 95: return {&Record95Layout()};
    case 96: return {&Record96Layout()};
    case 97: return {&Record97Layout()};
    case 98: return {&Record98Layout()};
    case 99: return {&Record99Layout()};
    // An empty list does not prove that a type has no reader: "04" ends here, yet FindRecordReader
    // finds ReadSatz04.
    default: return {};
    }
}

const RecordReaderDef* FindRecordReader(const QString& recordType)
{
    // The whole text must match, so "1" does not find "01".
    for (const RecordReaderDef& reader : kReaders)
        if (recordType == QStringView(reader.recordType))
            return &reader;
    // Callers must test for null before calling read.
    return nullptr;
}

}  // namespace transfer::reader
