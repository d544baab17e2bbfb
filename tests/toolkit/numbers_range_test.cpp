// The edges of the double range in the number conversions, where fifteen
// digits stop being a safe way back: found by fuzzing.

#include "toolkit/numbers.h"

#include "testsupport.h"

#include <QLocale>

#include <cfloat>
#include <cmath>

namespace {

class NumbersRangeTest : public ::testing::Test {
protected:
    void TearDown() override { testing_support::useLocale(QLocale::c()); }
};

// The doubles from 1.797693134862315e308 up to the largest round to
// 1.79769313486232e308 at fifteen digits, beyond the range: such a text
// would read back as infinity and fail the numeric test.
TEST_F(NumbersRangeTest, TheLargestDoublesAreWrittenAsANumberThatReadsBack)
{
    const struct {
        QLocale locale;
        const char *largest;
    } cases[] = {{QLocale(QLocale::Italian, QLocale::Italy), "1,79769313486231E+308"},
                 {QLocale::c(), "1.79769313486231e+308"}};
    for (const auto &c : cases) {
        testing_support::useLocale(c.locale);
        const std::string largest = c.largest;
        for (double value = DBL_MAX; value >= 1.797693134862315e308; value = std::nextafter(value, 0.0)) {
            const QString text = toolkit::doubleToText(value);
            EXPECT_EQ(text.toStdString(), largest) << value;
            EXPECT_TRUE(toolkit::isNumeric(text)) << text.toStdString();
            EXPECT_EQ(toolkit::toDouble(text), 1.79769313486231e308) << text.toStdString();

            const QString negative = toolkit::doubleToText(-value);
            EXPECT_EQ(negative.toStdString(), '-' + largest);
            EXPECT_EQ(toolkit::toDouble(negative), -1.79769313486231e308);
        }
        // Just below, fifteen digits stay in range and are written as ever.
        EXPECT_EQ(toolkit::doubleToText(1.7976931348623149e308).toStdString(), largest);
        EXPECT_EQ(toolkit::doubleToText(1e308).toStdString(), c.locale == QLocale::c() ? "1e+308" : "1E+308");
    }
}

} // namespace
