/*
 * Builds a pupil table as semicolon-separated text, one header line and then one row per pupil,
 * and returns it as encoded bytes. Nothing is random or read from outside: each value follows from
 * the pupil's index, the class index derived from it and the vocational flag, so equal arguments
 * give equal content. The remainders by differing divisors scatter the rare cases over the rows in
 * repeatable places. The column table and the long chain of fields are tied by position alone.
 */
#include "support/LargePupilFile.h"

#include "platform/base/Text.h"

#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace testing_support {

namespace {

// The order here is the order of the values streamed into each row; a column added, removed or
// moved needs the same change there, as nothing checks the two against each other. The names are
// plain ASCII, so reading them as Latin-1 is enough.
const char* const kColumns[] = {
    "LfdNr",        "Produktname",     "Produktversion",    "Status",           "Klasse",
    "AktJahrgang",  "Gliederung",      "Fachklasse",        "Klassenart",       "OrgForm",
    "LAbk",         "Geschlecht",      "GebDat",            "Staatsang",        "Verkehrssprache",
    "Wohnort",      "PLZ",             "Religion",          "Reformpdg",        "Foerderschwerp",
    "Adressmerkmal", "Betreuung",      "JahrEinschulung",   "JahrWechselSekI",  "JahrZuzug",
    "GeburtslandMutter", "GeburtslandVater", "Versetzung",  "LSSchulnummer",    "LSSchulform",
    "LSJahrgang",   "LSVersetz",       "Grundschulempfehlung", "Einschulungsart", "Entldatum",
    "Zeugnis",      "Ausbildort",      "Betriebsort",       "VOKlasse",         "VOJahrgang",
    "VOGliederung", "VOFachklasse",    "Aufnahmedatum",
};

struct Place {
    const char* name;
    const char* postcode;
};
// The names hold umlauts and are read as UTF-8. The two workplace fields index this table with a
// literal 12, its present length, so shortening it would let them read past the end.
const Place kPlaces[] = {
    {"Düsseldorf", "40210"}, {"Neuss", "41460"},    {"Kleve", "47533"},     {"Köln", "50667"},
    {"Aachen", "52062"},     {"Duisburg", "47051"}, {"Essen", "45127"},     {"Krefeld", "47798"},
    {"Mönchengladbach", "41061"}, {"Ratingen", "40878"}, {"Hilden", "40721"}, {"Erkrath", "40699"},
};

// Quotes inside the value are doubled, so 4"2 becomes "4""2", and a semicolon in a value stays
// within its field. An empty value still yields a pair of quotes. The copy is needed because
// replace() changes the string in place.
QString quotedField(const QString& value)
{
    QString v = value;
    return u'"' + v.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Gives a to z for 0 to 25, then aa to az for 26 to 51; from 52 on the two-letter names repeat.
QString letters(int index)
{
    if (index < 26)
        return QString(QChar(u'a' + index));
    return QStringLiteral("a") + QChar(u'a' + (index - 26) % 26);
}

}  // namespace

QByteArray LargePupilFileText(bool vocational, int pupils)
{
    QStringList header;
    for (const char* c : kColumns)
        header << QString::fromLatin1(c);
    QString text = header.join(u';') + QStringLiteral("\r\n");
    const int perClass = 25;
    // With zero pupils only the header remains. The last class may be smaller: 60 pupils make
    // classes of 25, 25 and 10.
    for (int p = 0; p < pupils; ++p) {
        const int cls = p / perClass;
        // Classes cycle through the grades first and move to the next letter after a full cycle:
        // general class 7 gets grade 6 and letter b, hence "6b". Names stay distinct for 312
        // general or 156 vocational classes, that is 7800 or 3900 pupils.
        const int grade = vocational ? 10 + cls % 3 : 5 + cls % 6;
        const QString gradeText = (grade < 10 ? u"0"_s : QString()) + QString::number(grade);
        const QString name = vocational ? QString(u"BS"_s + QString::number(grade - 9) + letters(cls / 3))
                                        : QString(QString::number(grade) + letters(cls / 6));
        const bool female = p % 2 == 1;
        // Every fifth pupil is born a year earlier: in grade 6 the year is 2011, or 2010 for index
        // 30.
        const int year = 2023 - grade - 6 + (p % 5 == 0 ? -1 : 0);
        // As 7 and 12 share no divisor, twelve successive pupils of a class get twelve different
        // places.
        const Place& place = kPlaces[(p * 7 + cls) % (sizeof kPlaces / sizeof kPlaces[0])];
        const bool foreign = p % 7 == 3 || p % 11 == 5;
        const bool immigrated = p % 9 == 4;
        // Decides which half of the history is filled: newcomers get the LS columns, the others
        // Versetzung, VOKlasse and VOJahrgang. Index 46 is in grade 6 yet counts, being divisible
        // by 23.
        const bool newcomer = grade == (vocational ? 10 : 5) || p % 23 == 0;
        const bool leaver = p % 40 == 17;
        QStringList f;
        // One value per column, 43 in all, with an empty one where nothing applies so that later
        // values keep their place. Birth days run from 1 to 28, which is valid in every month.
        f << QString::number(p + 1) << quotedField(QStringLiteral("SV (Beispiel)"))
          << quotedField(QStringLiteral("4.2")) << QStringLiteral("2") << quotedField(name) << quotedField(gradeText)
          << quotedField(vocational ? QStringLiteral("A0%1").arg(1 + cls % 4) : (cls % 3 == 0 ? u"***"_s : u"H02"_s))
          << quotedField(vocational ? QStringLiteral("1%1").arg(cls % 40 + 1000) : QString())
          << quotedField(vocational ? QStringLiteral("BS") : QStringLiteral("**"))
          << quotedField(cls % 7 == 2 && p % 2 == 0 ? QStringLiteral("1") : QString())
          << quotedField(QStringLiteral("L%1").arg(cls % 150 + 1, 3, 10, QChar(u'0')))
          << quotedField(female ? QStringLiteral("4") : (p % 97 == 0 ? QStringLiteral("5") : QStringLiteral("3")))
          << quotedField(QStringLiteral("%1.%2.%3")
                             .arg(1 + p % 28, 2, 10, QChar(u'0'))
                             .arg(1 + p % 12, 2, 10, QChar(u'0'))
                             .arg(year))
          << quotedField(foreign ? (p % 7 == 3 ? QStringLiteral("160") : QStringLiteral("100")) : QStringLiteral("000"))
          << quotedField(p % 7 == 3 ? QStringLiteral("tr") : QStringLiteral("de"))
          << quotedField(QString::fromUtf8(place.name)) << quotedField(QString::fromLatin1(place.postcode))
          << quotedField(p % 3 == 0 ? QStringLiteral("KR") : (p % 3 == 1 ? QStringLiteral("ER") : QStringLiteral("IS")))
          << quotedField(!vocational && cls % 10 == 4 && p % 2 == 0 ? QStringLiteral("M") : QString())
          << quotedField(cls % 11 == 5 && p % 2 == 0 ? QStringLiteral("LE") : QString())
          << quotedField(QString())
          << quotedField(cls % 13 == 6 && p % 3 == 0 ? QStringLiteral("4") : QString())
          << quotedField(QString::number(year + 6))
          << quotedField(grade >= 5 && !vocational ? QString::number(year + 10) : QString())
          << quotedField(immigrated ? QStringLiteral("2016") : QString())
          << quotedField(p % 13 == 6 ? QStringLiteral("TR") : (p % 29 == 0 ? QStringLiteral("000") : QString()))
          << quotedField(p % 19 == 2 ? QStringLiteral("PL") : (p % 37 == 0 ? QStringLiteral("XXX") : QString()))
          << quotedField(newcomer ? QString() : QStringLiteral("11"))
          << quotedField(newcomer ? (p % 50 == 0 ? QStringLiteral("990000")
                                                 : QStringLiteral("1%1").arg(100 + p % 60, 5, 10, QChar(u'0')))
                                  : QString())
          << quotedField(newcomer ? (vocational ? QStringLiteral("R") : QStringLiteral("G")) : QString())
          << quotedField(newcomer ? QString::number(grade - 1) : QString())
          << quotedField(newcomer ? QStringLiteral("11") : QString())
          << quotedField(newcomer && !vocational ? (p % 3 == 0 ? QStringLiteral("R/GY") : QStringLiteral("h"))
                                                 : QString())
          << quotedField(QString())
          << quotedField(leaver ? QStringLiteral("15.07.2023") : QString())
          << quotedField(leaver ? QStringLiteral("A") : QString())
          << quotedField(vocational ? QString::fromUtf8(kPlaces[cls % 12].name) : QString())
          << quotedField(vocational ? QString::fromUtf8(kPlaces[(cls + 5) % 12].name) : QString())
          << quotedField(newcomer ? QString() : QString(QString::number(grade - 1) + letters(cls / 6)))
          << quotedField(newcomer ? QString() : QString((grade - 1 < 10 ? u"0"_s : QString()) + QString::number(grade - 1)))
          << quotedField(QString()) << quotedField(QString())
          << quotedField(QStringLiteral("01.08.%1").arg(year + 6));
        text += f.join(u';') + QStringLiteral("\r\n");
    }
    // Encoding happens once, over the finished text, so the umlauts are converted together with
    // everything else.
    return platform::text::toCp1252(text);
}

}  // namespace testing_support
