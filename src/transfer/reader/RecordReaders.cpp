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

const RecordReaderDef* FindRecordReader(const QString& recordType)
{
    for (const RecordReaderDef& reader : kReaders)
        if (recordType == QStringView(reader.recordType))
            return &reader;
    return nullptr;
}

}  // namespace transfer::reader
