// The education levels of a Waldorf school's teaching (Satz68) against the
// classes it reports (Satz81), in both directions: a teacher teaching a
// level for which the school has no class (BVE1 to BVE15), and classes of a
// level that no teacher teaches (BVF1 to BVF15, whole form). A count that
// fails decides nothing.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherSchoolQuestions.h"

#include <array>

namespace surveys::lid::checks {

namespace {

// Structure and support focus both blank.
#define KVQ_PLAIN_CLASS "(K81SGL Is Null Or Trim(K81SGL) = '') And (K81FSP Is Null Or Trim(K81FSP) = '')"

struct LevelPair {
    const char* teacherCode;    // per teacher
    const char* schoolCode;     // whole form
    std::array<const char16_t*, 2> teacherLevels;  // the teacher's levels that need classes (one or two)
    const char16_t* levelSought;  // the level the classes need of some teacher
    const char* classes;        // the classes of the level, a criterion on Satz81
    bool namesLevel;            // the per-teacher finding names the level
};

const std::array<LevelPair, 15>& Pairs()
{
    static const std::array<LevelPair, 15> pairs = {{
        {"BVE1", "BVF1", {u"WL", u"HB"}, u"HB", "([K81SGL] = 'H01' OR [K81SGL] = 'H02')", true},
        {"BVE2", "BVF2", {u"BL"}, u"BL", "K81FSP = 'BL'", true},
        {"BVE3", "BVF3", {u"EZ"}, u"EZ", "K81FSP = 'EZ'", true},
        {"BVE4", "BVF4", {u"GB"}, u"GB", "K81FSP = 'GB'", true},
        {"BVE5", "BVF5", {u"KR"}, u"KR", "K81FSP = 'KR'", true},
        {"BVE6", "BVF6", {u"LB"}, u"LB", "K81FSP = 'LB'", true},
        {"BVE7", "BVF7", {u"P"}, u"P",
         KVQ_PLAIN_CLASS " And (K81JG In ('03', '04', 'E1', 'E2', 'E3') Or K81JGT In ('01', '02', '03', '04', 'EP', "
                         "'E1', 'E2', 'E3'))",
         true},
        {"BVE8", "BVF8", {u"S1"}, u"S1",
         KVQ_PLAIN_CLASS " And (K81JG In ('05', '06', '07', '08', '09', '10', '11') Or K81JGT In ('05', '06', '07', "
                         "'08', '09', '10', '11'))",
         true},
        {"BVE9", "BVF9", {u"S2"}, u"S2", KVQ_PLAIN_CLASS " And (K81JG In ('12', '13') Or K81JGT In ('12', '13'))", true},
        {"BVE10", "BVF10", {u"KB"}, u"KB", "K81FSP = 'KB'", true},
        {"BVE11", "BVF11", {u"SH"}, u"SH", "K81FSP = 'SH'", true},
        {"BVE12", "BVF12", {u"K"}, u"K", "K81SGL = 'K02'", true},
        {"BVE13", "BVF13", {u"GH"}, u"GH", "K81FSP = 'GH'", false},
        {"BVE14", "BVF14", {u"SG"}, u"SG", "K81FSP = 'SG'", false},
        {"BVE15", "BVF15", {u"SB"}, u"SB", "K81FSP = 'SB'", false},
    }};
    return pairs;
}

#undef KVQ_PLAIN_CLASS

bool IsLevelOf(const LevelPair& pair, const QString& level)
{
    for (const char16_t* l : pair.teacherLevels)
        if (l && level == QStringView(l))
            return true;
    return false;
}

int ClassesOf(TeacherCheck& c, const LevelPair& pair)
{
    return KeptSchoolRowCount(c, QStringLiteral("Satz81"), QString::fromLatin1(pair.classes));
}

// The teacher teaches a level of the pair (active rows), the school has no
// class of it. The detail text names the last matching row's level.
template <std::size_t I>
void LevelWithoutClasses(TeacherCheck& c, const QString&)
{
    const LevelPair& pair = Pairs()[I];
    bool teaches = false;
    for (const plausi::data::Satz68CheckRow& r : c.children().satz68)
        if (IsLevelOf(pair, r.L68STUFE)) {
            teaches = true;
            if (pair.namesLevel)
                c.setInfo(u"Bildungsstufe " + r.L68STUFE);
        }
    if (teaches && ClassesOf(c, pair) == 0)
        c.fail();
}

// The school has classes of the pair, no stored row of any teacher (active
// or not) has its level.
template <std::size_t I>
void ClassesWithoutLevel(TeacherCheck& c)
{
    const LevelPair& pair = Pairs()[I];
    if (ClassesOf(c, pair) <= 0)
        return;
    if (SchoolRowCount(c, QStringLiteral("Satz68"), QStringLiteral("(L68STUFE = ?)"),
                       {QString::fromUtf16(pair.levelSought)})
        == 0)
        c.fail();
}

template <std::size_t... I>
QList<TeacherCheckFunction> PairChecks(std::index_sequence<I...>)
{
    QList<TeacherCheckFunction> checks;
    ((checks.append(TeacherCheckFunction(Pairs()[I].teacherCode, &LevelWithoutClasses<I>)),
      checks.append(TeacherCheckFunction(Pairs()[I].schoolCode, &ClassesWithoutLevel<I>))),
     ...);
    return checks;
}

}  // namespace

QList<TeacherCheckFunction> TeacherWaldorfClassChecks()
{
    return PairChecks(std::make_index_sequence<15>{});
}

}  // namespace surveys::lid::checks
