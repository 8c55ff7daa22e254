#pragma once

#include <QByteArray>

namespace testing_support {

// A pupil file (SIM.TXT, ";"-delimited, code page 1252) of a large school as
// a school-administration program exports it: 5,000 pupils in 200 classes
// of 25 (raw names such as "5a" and "10ab"; some classes are split into
// part classes by reform pedagogy, organisation form, care or support
// focus, the others are whole classes), with origins (own school, primary
// schools with recommendations, a foreign school), nationalities, places of
// residence with postcodes, migration signs (year of immigration, parents'
// countries of birth, family language), leavers (leaving date and
// certificate) and school-entry kinds. The vocational variant gives classes
// of vocational tracks with subject classes, training places and companies.
// The same arguments always give the same bytes.
QByteArray LargePupilFileText(bool vocational = false, int pupils = 5000);

}  // namespace testing_support
