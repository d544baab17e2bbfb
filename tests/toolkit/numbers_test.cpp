#include "toolkit/numbers.h"

#include "testsupport.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

struct TextCase {
    const char *text;
    bool italianNumeric;
    double italianValue;
    bool cNumeric;
    double cValue;
};

void PrintTo(const TextCase &c, std::ostream *out)
{
    *out << '"' << c.text << '"';
}

class NumbersTest : public ::testing::TestWithParam<TextCase> {
protected:
    void TearDown() override { testing_support::useLocale(QLocale::c()); }
};

TEST_P(NumbersTest, NumericTestAgreesWithTheConversionUnderBothLocales)
{
    const TextCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);

    testing_support::useLocale(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(toolkit::isNumeric(text), c.italianNumeric) << c.text;
    if (c.italianNumeric) {
        EXPECT_EQ(toolkit::toDouble(text), c.italianValue) << c.text;
    }

    testing_support::useLocale(QLocale::c());
    EXPECT_EQ(toolkit::isNumeric(text), c.cNumeric) << c.text;
    if (c.cNumeric) {
        EXPECT_EQ(toolkit::toDouble(text), c.cValue) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, NumbersTest,
                         ::testing::Values(TextCase{"86", true, 86, true, 86},
                                           TextCase{"-27", true, -27, true, -27},
                                           TextCase{"0", true, 0, true, 0},
                                           TextCase{"1,5", true, 1.5, false, 0},
                                           TextCase{"1.5", false, 0, true, 1.5},
                                           TextCase{"1.000,5", true, 1000.5, false, 0},
                                           TextCase{" 86 ", true, 86, true, 86},
                                           TextCase{"1e3", true, 1000, true, 1000},
                                           TextCase{"\u22121", true, -1, true, -1},
                                           TextCase{"", false, 0, false, 0},
                                           TextCase{"   ", false, 0, false, 0},
                                           TextCase{"abc", false, 0, false, 0},
                                           TextCase{"inf", false, 0, false, 0},
                                           TextCase{"nan", false, 0, false, 0},
                                           TextCase{"-inf", false, 0, false, 0},
                                           TextCase{"1e400", false, 0, false, 0},
                                           TextCase{"0x10", false, 0, false, 0}),
                         [](const ::testing::TestParamInfo<TextCase> &param) {
                             return "text" + std::to_string(param.index);
                         });

TEST(NumbersWriting, DoublesShowFifteenDigitsWithoutTailOrGrouping)
{
    testing_support::useLocale(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(toolkit::doubleToText(0.51), QStringLiteral("0,51"));
    EXPECT_EQ(toolkit::doubleToText(0.5700000000000001), QStringLiteral("0,57"));
    EXPECT_EQ(toolkit::doubleToText(1.1099999999999999), QStringLiteral("1,11"));
    EXPECT_EQ(toolkit::doubleToText(1234567.0), QStringLiteral("1234567"));
    EXPECT_EQ(toolkit::doubleToText(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(toolkit::intToText(-27), QStringLiteral("-27"));
    EXPECT_EQ(toolkit::intToText(12345), QStringLiteral("12345"));

    testing_support::useLocale(QLocale::c());
    EXPECT_EQ(toolkit::doubleToText(0.51), QStringLiteral("0.51"));
    EXPECT_EQ(toolkit::intToText(0), QStringLiteral("0"));
}

TEST(NumbersWriting, WrittenDoublesReadBackUnderTheSameLocale)
{
    for (const QLocale &locale : {QLocale(QLocale::Italian, QLocale::Italy), QLocale::c()}) {
        testing_support::useLocale(locale);
        for (const double value : {0.51, -27.0, 1e-300, 1e308, 123456789.123456789}) {
            const QString text = toolkit::doubleToText(value);
            ASSERT_TRUE(toolkit::isNumeric(text)) << text.toStdString();
            EXPECT_DOUBLE_EQ(toolkit::toDouble(text), std::stod(QString::number(value, 'g', 15).toStdString()));
        }
    }
    testing_support::useLocale(QLocale::c());
}

} // namespace
