/*
 * Chooses the blank or filled printout for a school form from one constant table and runs it.
 * PrintClassData is the entry: it opens the document, sets the line counters in the shared window
 * state and then hands control to the chosen function.
 */
#include "print/ClassDataPrintout.h"

#include "core/App.h"
#include "print/ClassDataBlank.h"
#include "print/ClassDataGeneral.h"
#include "print/ClassDataVocational.h"
#include "print/ClassDataWaldorf.h"
#include "print/PrintoutBlocks.h"

namespace print {

namespace {

constexpr ClassDataPrintoutRow kPrintouts[] = {
    {ClassDataGroup::General, u"G H V S R GE GM GY SR SG SK PS", PrintClassDataBlankGeneral, PrintClassDataGeneral},
    {ClassDataGroup::AdultEducation, u"AR AG KL WB", PrintClassDataBlankAdultEducation, PrintClassDataAdultEducation},
    {ClassDataGroup::Vocational, u"BK SB", PrintClassDataBlankVocational, PrintClassDataVocational},
    {ClassDataGroup::Waldorf, u"FW", PrintClassDataBlankWaldorf, PrintClassDataWaldorf},
};

}  // namespace

std::span<const ClassDataPrintoutRow> ClassDataPrintouts()
{
    return kPrintouts;
}

const ClassDataPrintoutRow* ClassDataPrintoutOf(const QString& schoolForm)
{
    const QString form = schoolForm.trimmed();
    if (form.isEmpty())
        return nullptr;
    // Whole entries are compared, case included: "S" matches its own entry and not "SR", and "G H"
    // finds nothing because no entry holds a blank.
    for (const ClassDataPrintoutRow& row : kPrintouts)
        for (QStringView f : QStringView(row.schoolForms).split(u' ', Qt::SkipEmptyParts))
            if (f == form)
                return &row;
    return nullptr;
}

QString ClassDataPageHeader(const errors::PrintContext& c)
{
    return SurveyPageHeader(QStringLiteral("KLD323|"), c.window.SchoolShortName, 3, c.app.school.CurrentSchoolNumber,
                            c.window.PrintDate);
}

platform::Status PrintClassData(errors::PrintContext& c)
{
    PrintoutOpening(c, QStringLiteral("KLD323|"), 3, 1);
    // Set after the opening and before the printout, because the vocational and Waldorf ones add
    // their lines to this count.
    c.window.PageLineCount = 1;
    c.window.BlankFormLine = 1;
    const ClassDataPrintoutRow* row = ClassDataPrintoutOf(c.app.school.SchoolForm);
    // The document is already open here, so a form of no group still ends with success.
    if (!row)
        return {};
    if (c.app.print.PrintBlankForm)
        return row->blank ? row->blank(c, ClassDataRun{}) : platform::Status{};
    ClassDataRun run;
    // A failure leaves the sums at 0; the form is printed all the same.
    if (auto totals = surveys::kld::ComputeClassTotals(c.app); totals.ok())
        run.totals = totals.value();
    return row->filled ? row->filled(c, run) : platform::Status{};
}

}  // namespace print
