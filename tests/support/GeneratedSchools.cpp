/*
 * Builds made-up schools for tests: an index alone determines a school's kind, number and flags,
 * and the rows written for it follow from these. FillGeneratedSchool takes its number and form
 * from GeneratedSchoolContext, so a test that holds the context for an index finds matching rows
 * in the database. Both functions derive the kind through KindOf, and the kind decides how the row
 * keys are formed. All writing happens in one transaction, which first removes the school's old
 * rows and then inserts parent rows before the rows that refer to them.
 */
#include "support/GeneratedSchools.h"

#include "platform/db/Database.h"
#include "support/RowFiller.h"

namespace testing_support {

namespace {

enum class Kind { Grammar, LowerSecondary, CompoundPrimary, Vocational, SpecialNeeds };

// Kinds repeat every five indexes, so five consecutive indexes cover them all; index 7 gives 7 % 5
// = 2, a CompoundPrimary. The index must not be negative, because the remainder would then be
// negative too and lie outside the array.
Kind KindOf(int index)
{
    static const Kind kinds[] = {Kind::Grammar, Kind::LowerSecondary, Kind::CompoundPrimary, Kind::Vocational,
                                 Kind::SpecialNeeds};
    return kinds[index % 5];
}

}  // namespace

// Sets only the flags that apply to the kind; the others keep the defaults of SchoolContext. The
// switch has no default branch, so a new Kind needs a case here as well as an entry in KindOf.
core::SchoolContext GeneratedSchoolContext(int index)
{
    core::SchoolContext school;
    // The index is the only varying part, so schools get distinct numbers as long as it fits five
    // digits.
    school.CurrentSchoolNumber = u"2" + pad(index, 5);
    school.MinutesPerUnit = 45;
    school.UnitsPerLessonHour = 1;
    switch (KindOf(index)) {
    case Kind::Grammar:
        school.SchoolForm = QStringLiteral("GY");
        school.IsGeneralSchool = true;
        school.IsPublicSchool = true;
        break;
    case Kind::LowerSecondary:
        // One-letter forms carry a trailing blank to fill two characters. FillGeneratedSchool
        // trims it again for Satz01.
        school.SchoolForm = QStringLiteral("H ");
        school.IsGeneralSchool = true;
        school.IsPublicSchool = true;
        break;
    case Kind::CompoundPrimary:
        school.SchoolForm = QStringLiteral("G ");
        school.IsGeneralSchool = true;
        school.IsCompoundSchool = true;
        school.IsPublicSchool = true;
        break;
    case Kind::Vocational:
        school.SchoolForm = QStringLiteral("BK");
        school.IsVocationalCollege = true;
        school.IsPublicSchool = true;
        break;
    case Kind::SpecialNeeds:
        school.SchoolForm = QStringLiteral("S ");
        school.IsSpecialNeedsSchool = true;
        school.IsPublicSchool = true;
        break;
    }
    return school;
}

// Returns false when there is no survey database, the transaction does not start, a statement
// fails or the commit fails. Calling it again for the same index replaces that school's rows and
// leaves other schools alone, since each DELETE is bound to the school number. A table newly
// filled here must join the DELETE list, or a second call would add its rows twice.
bool FillGeneratedSchool(core::App& app, int index)
{
    if (!app.db.SurveyDb)
        return false;
    platform::db::Database& db = *app.db.SurveyDb;
    platform::db::Transaction transaction(db);
    if (!transaction.started().ok())
        return false;
    Filler f(db);
    const core::SchoolContext context = GeneratedSchoolContext(index);
    const QString school = context.CurrentSchoolNumber;
    const Kind kind = KindOf(index);
    const bool vocational = kind == Kind::Vocational;
    const QVariantList s{school};
    for (const char* table : {"Satz01", "Satz02", "Satz42", "Satz43", "Satz51", "Satz54", "Satz61", "Satz62", "Satz63",
                              "Satz64", "Satz71", "Satz81", "Satz83"})
        f.run(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?", s);

    f.run(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFN, B01SFKZ, B01RS, B01STAT, B01GTS, B01TKUR, B01AB1, B01STR, "
                         "B01PLZ, B01ORT, B01TVOR, B01TNR, B01OGTS, B01WADR, B01RPlusH) VALUES (?, '20', ?, '051110', '1', "
                         "'', ?, ?, 'Schulstraße 1', '40210', 'Düsseldorf', '0211', ?, '0', '1', '0')"),
          {school, context.SchoolForm.trimmed(), QString(u"Schule " + school), QString(u"Generierte Schule " + school),
           pad(index, 6)});
    for (int a = 0; a < 2; ++a)
        f.run(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02RS, B02STR, B02HNR, B02PLZ, B02ORT, B02SITZ, B02STA, "
                             "B02ART, B02DAT, B02VOR) VALUES (?, ?, '05111000', 'Nebenstraße', ?, '40211', 'Düsseldorf', ?, "
                             "'01', '1', '2023', 0)"),
              {school, QString(QChar(char16_t(u'A' + a))), QString::number(a + 1),
               a == 0 ? QStringLiteral("1") : QStringLiteral("0")});

    // Religion rows keyed as the school's kind keys them.
    for (int r = 0; r < 6; ++r) {
        // Default key for Grammar and LowerSecondary: grades 5 to 10 with blank focus and track.
        // Unused key parts are blanks of full width, not empty strings: three characters for level
        // and track, two for focus.
        QString level = pad(5 + r, 2) + u' ';
        QString focus = QStringLiteral("  ");
        QString track = QStringLiteral("   ");
        if (vocational) {
            level = u"B" + pad(r + 1, 2);
            focus = r % 2 ? QStringLiteral("LE") : QStringLiteral("  ");
        } else if (kind == Kind::SpecialNeeds) {
            // Here the focus alone tells the rows apart. The list has exactly one code per pass,
            // so raising the loop's bound means extending it.
            level = QStringLiteral("   ");
            focus = QStringList{QStringLiteral("LE"), QStringLiteral("ES"), QStringLiteral("GG"), QStringLiteral("KM"),
                                QStringLiteral("SQ"), QStringLiteral("HK")}[r];
        } else if (kind == Kind::CompoundPrimary) {
            // Six rows share four grades: r = 0 to 3 gives grades 1 to 4 under GS1, r = 4 and 5
            // gives grades 1 and 2 again under GS2. Without the second track the last two rows
            // would repeat the keys of the first two.
            level = pad(1 + r % 4, 2) + u' ';
            track = r < 4 ? QStringLiteral("GS1") : QStringLiteral("GS2");
        }
        // S4222 runs from 10 to 29 and S4222W from 5 to 10, so the W value never exceeds its
        // total, whatever the index; r / 2 keeps S4223W within S4223 likewise.
        f.run(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S42FSP, S42SGL, S4222, S4222W, S4223, S4223W, S4224, "
                             "S4227, S4228, S4229, S4235) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {school, level, focus, track, 10 + (index + r) % 20, 5 + r, r, r / 2, 3, 1, 2, r % 3, 1});
    }
    if (kind == Kind::CompoundPrimary)
        f.run(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341W, S4341A, S4341AW, S43Version) VALUES (?, ?, 2, 1, 0, '24')"),
              {school, 3 + index % 5});

    // Leaver tracks, three leaver rows each; ids unique over every school.
    if (kind != Kind::CompoundPrimary) {
        // The maximum is taken over the whole table, not just this school, and after the school's
        // own rows are gone. An empty table yields null, hence 0, and the ids start at 1; with a
        // maximum of 40 the four tracks get 41 to 44.
        const auto max = db.scalar(QStringLiteral("SELECT Max(V51SatzID) FROM Satz51"));
        const qint64 first = max.ok() && !max.value().isNull() ? max.value().toLongLong() : 0;
        for (int t = 1; t <= 4; ++t) {
            const QString track = vocational ? u"A" + pad(t, 2) : u"G" + pad(t, 2);
            const QString specialistClass = vocational ? pad(10100 + t, 5) : QStringLiteral("     ");
            // Outside vocational schools the grade alternates: t = 1 and 3 give 10, t = 2 and 4
            // give 9.
            const QString grade = vocational ? pad(t, 2) : pad(9 + t % 2, 2);
            f.run(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SFZ, V51SGL, V51FK, V51FKNEU, V51FSP, "
                                 "V51FSP2, V51SBH, V5191, V5191W, V5192, V5192W, V5193, V5193W, V5194, V5194W, V51MEMO, "
                                 "V51BEST, V51JAHR, V51Vorgabe, V51SP, V51BG, aktiv) VALUES (?, ?, ?, ' ', ?, ?, ?, '  ', "
                                 "'  ', 0, ?, ?, 0, 0, 1, 0, 0, 0, ?, '0', '2024', 0, ?, ?, -1)"),
                  {first + t, school, grade, track, specialistClass.left(2), specialistClass, 6 + t, 3,
                   QString(u"Bildungsgang " + QString::number(t)), track.left(1), track.right(2)});
            // Each row repeats its track's key columns and points to it by V54Satz51ID, so both
            // inserts must use the same first + t. The nation is what distinguishes the three
            // rows.
            for (const char* nation : {"000", "160", "121"})
                f.run(QStringLiteral("INSERT INTO Satz54 (zSNR, V54Satz51ID, V54JG, V54SFZ, V54SGL, V54FK, V54FKNEU, "
                                     "V54FSP, V54FSP2, V54SBH, V54AART, V54JAHRG, V54NAT, V5462, V5462W, aktiv) VALUES "
                                     "(?, ?, ?, ' ', ?, ?, ?, '  ', '  ', 0, ?, ?, ?, 2, 1, -1)"),
                      {school, first + t, grade, track, specialistClass.left(2), specialistClass,
                       QString::number(1 + t % 3), QString::number(2006 + t), QLatin1String(nation)});
        }
    }

    // Teachers with a teaching qualification, a field and a subject each.
    for (int t = 1; t <= 10; ++t)
        f.run(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, "
                             "L61RV, L61BA, L61AND, L61PS, aktiv) VALUES (?, ?, ?, 'Vorname', ?, ?, ?, ?, '000', 'B', 'V', "
                             "'1', 25.5, -1)"),
              {school, QString(u"L" + pad(t, 3)), QString(u"Lehrkraft " + QString::number(t)),
               QString::number(t % 28 + 1), QString::number(t % 12 + 1), QString::number(1960 + (index + t) % 35),
               t % 2 ? QStringLiteral("W") : QStringLiteral("M")});
    // This and the next two statements read the teachers back from Satz61 because the insert above
    // leaves L61SatzID to the database. They must therefore run after the teachers are written,
    // and yield one row per teacher.
    f.run(QStringLiteral("INSERT INTO Satz62 (L62Satz61ID, zSNR, L62LEHK, L62LA, aktiv) "
                         "SELECT L61SatzID, zSNR, L61LEHK, '31', -1 FROM Satz61 WHERE zSNR = ?"),
          s);
    f.run(QStringLiteral("INSERT INTO Satz63 (L63Satz61ID, zSNR, L63LEHK, L63FR, L63FRQ, aktiv) "
                         "SELECT L61SatzID, zSNR, L61LEHK, '1A', '1', -1 FROM Satz61 WHERE zSNR = ?"),
          s);
    f.run(QStringLiteral("INSERT INTO Satz64 (L64Satz61ID, zSNR, L64LEHK, L64LB, L64LBQ, aktiv) "
                         "SELECT L61SatzID, zSNR, L61LEHK, 'DE', '1', -1 FROM Satz61 WHERE zSNR = ?"),
          s);

    // Classes with a nationality row each, and two teaching lines per class.
    for (int c = 1; c <= 8; ++c) {
        // Eight classes from four grades and two letters: c = 6 gives grade 5 + 5 % 4 = 6 and
        // letter B, since 5 / 4 = 1.
        const QString grade = pad(5 + (c - 1) % 4, 2);
        const QString letter = QString(QChar(char16_t(u'A' + (c - 1) / 4)));
        // Vocational classes are keyed by a running number plus a K name in K81XYKL; for the
        // others K81XYKL stays empty and grade and letter form the key.
        f.run(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81XYKL, K81TK, K81SGL, K81FK, K81JG, K81P, K81JGT, K81OF, "
                             "K81S, K81SW, K81AL, aktiv, K81ADKZ) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, 2, -1, 'A')"),
              {school, vocational ? pad(c, 4) : QString(grade + letter), vocational ? QString(u"K" + pad(c, 4)) : QString(),
               vocational ? QStringLiteral("B01") : QStringLiteral("GE"), vocational ? QStringLiteral("10101") : QString(),
               vocational ? QStringLiteral("01") : grade, vocational ? QString() : letter, vocational ? QString() : grade,
               vocational ? QStringLiteral("V") : QStringLiteral("1"), 20 + (index + c) % 8, 9 + c % 3});
        // Numbers run on without gaps across classes: c = 1 gives 1 and 2, c = 8 gives 15 and 16.
        // The teacher number (c + k) % 10 + 1 stays between 2 and 10 and so names one of the ten
        // teachers inserted above. U71XYKL takes the K name for vocational classes, otherwise the
        // same grade and letter as K81KLAK.
        for (int k = 0; k < 2; ++k)
            f.run(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71KOPN, U71ZM, U71JG, U71XYKL, U71FACH, "
                                 "U71LEHK, U71WST, U71S, aktiv) VALUES (?, ?, '2', '001', 'H', ?, ?, ?, ?, 2, 24, -1)"),
                  {school, pad(2 * c + k - 1, 4), vocational ? QStringLiteral("01") : grade,
                   vocational ? QString(u"K" + pad(c, 4)) : QString(grade + letter),
                   k ? QStringLiteral("M") : QStringLiteral("D"), QString(u"L" + pad((c + k) % 10 + 1, 3))});
    }
    // The class key is an SQL expression over Satz81's columns, not a value, so it is put into the
    // statement text instead of being bound.
    const QString classKey = vocational ? QStringLiteral("K81KLAK") : QStringLiteral("K81JG & K81P & K81TK");
    f.run(u"INSERT INTO Satz83 (zSNR, K83KLAKX, K83XYKL, K83TK, K83NAT, K83AL, K83ALW, K83Satz81ID) SELECT zSNR, "
              + classKey + u", K81XYKL, K81TK, '160', 2, 1, K81SatzID FROM Satz81 WHERE zSNR = ?",
          s);
    // The outcome of the single statements is asked for only here; after a failure the commit is
    // not attempted.
    return f.ok() && transaction.commit().ok();
}

}  // namespace testing_support
