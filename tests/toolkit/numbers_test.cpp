// Reading and writing numbers in the user's regional format, under the
// Italian and the C settings, to the edges of the double range.

#include "toolkit/numbers.h"

#include "support.h"

#include <QLocale>

#include <cfloat>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>
#include <string>

namespace {

using testing_support::useLocale;

// Checks number parsing and formatting against fixed texts under Italian and C settings, then
// compares the bulk table writer with the ordinary conversions under eight settings. The
// conversions take no locale argument: they follow the one last given to useLocale, so each case
// sets it before calling them. The expected texts are written out by hand for the small cases,
// while the table writer is held to whatever doubleToText and integerToText return. That last case
// therefore proves agreement only, and relies on the earlier ones for correctness.
const QLocale kItalian(QLocale::Italian, QLocale::Italy);

// Puts the C setting back after each case, even one that a failed ASSERT cut short, so no case
// inherits the locale of the one before.
class Numbers : public ::testing::Test {
protected:
    void TearDown() override { useLocale(QLocale::c()); }
};

// A text, and what each of the two settings reads in it; nullopt: not a number.
struct Reading {
    const char *tag;
    const char *text;
    std::optional<double> italian;
    std::optional<double> c;
};

TEST_F(Numbers, TheNumericTestAgreesWithTheConversionUnderBothSettings)
{
    const Reading rows[] = {
        {.tag = "Whole", .text = "86", .italian = 86, .c = 86},
        {.tag = "Negative", .text = "-27", .italian = -27, .c = -27},
        {.tag = "Zero", .text = "0", .italian = 0, .c = 0},
        {.tag = "DecimalComma", .text = "1,5", .italian = 1.5, .c = {}},
        {.tag = "DecimalPoint", .text = "1.5", .italian = {}, .c = 1.5},
        {.tag = "ItalianGrouping", .text = "1.000,5", .italian = 1000.5, .c = {}},
        {.tag = "BlanksAround", .text = " 86 ", .italian = 86, .c = 86},
        {.tag = "Exponent", .text = "1e3", .italian = 1000, .c = 1000},
        {.tag = "MinusSign", .text = "\u22121", .italian = -1, .c = -1},
        {.tag = "Empty", .text = "", .italian = {}, .c = {}},
        {.tag = "Blank", .text = "   ", .italian = {}, .c = {}},
        {.tag = "Letters", .text = "abc", .italian = {}, .c = {}},
        {.tag = "Infinity", .text = "inf", .italian = {}, .c = {}},
        {.tag = "NotANumber", .text = "nan", .italian = {}, .c = {}},
        {.tag = "NegativeInfinity", .text = "-inf", .italian = {}, .c = {}},
        {.tag = "BeyondTheRange", .text = "1e400", .italian = {}, .c = {}},
        {.tag = "Hexadecimal", .text = "0x10", .italian = {}, .c = {}},
    };
    for (const Reading &row : rows) {
        SCOPED_TRACE(row.tag);
        const QString text = QString::fromUtf8(row.text);
        for (const auto &[locale, expected] : {std::pair{kItalian, row.italian}, std::pair{QLocale::c(), row.c}}) {
            useLocale(locale);
            EXPECT_EQ(toolkit::isNumeric(text), expected.has_value()) << locale.name().toStdString();
            // A text that is not a number reads as 0.
            EXPECT_EQ(toolkit::toDouble(text), expected.value_or(0)) << locale.name().toStdString();
        }
    }
}

TEST_F(Numbers, DoublesShowFifteenDigitsWithoutTailOrGrouping)
{
    useLocale(kItalian);
    EXPECT_EQ(toolkit::doubleToText(0.51), QStringLiteral("0,51"));
    // The value needs sixteen digits to be told from 0.57; at fifteen it rounds to
    // 0.570000000000000, and the trailing zeros are dropped.
    EXPECT_EQ(toolkit::doubleToText(0.5700000000000001), QStringLiteral("0,57"));
    EXPECT_EQ(toolkit::doubleToText(1.1099999999999999), QStringLiteral("1,11"));
    // Italian grouping would make this 1.234.567.
    EXPECT_EQ(toolkit::doubleToText(1234567.0), QStringLiteral("1234567"));
    EXPECT_EQ(toolkit::doubleToText(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(toolkit::intToText(-27), QStringLiteral("-27"));
    EXPECT_EQ(toolkit::intToText(12345), QStringLiteral("12345"));

    useLocale(QLocale::c());
    EXPECT_EQ(toolkit::doubleToText(0.51), QStringLiteral("0.51"));
    EXPECT_EQ(toolkit::intToText(0), QStringLiteral("0"));
}

TEST_F(Numbers, FixedDecimalsAreRoundedWithoutGroupingOrANegativeZero)
{
    const struct {
        const char *tag;
        double value;
        const char *italian;
        const char *c;
    } rows[] = {
        {.tag = "RoundsDown", .value = 74.5602, .italian = "74,56", .c = "74.56"},
        {.tag = "RoundsUp", .value = -2.3696, .italian = "-2,37", .c = "-2.37"},
        {.tag = "Whole", .value = 90, .italian = "90,00", .c = "90.00"},
        {.tag = "NoGrouping", .value = 1234567.891, .italian = "1234567,89", .c = "1234567.89"},
        {.tag = "TinyNegative", .value = -0.001, .italian = "0,00", .c = "0.00"},
        {.tag = "NegativeZero", .value = -0.0, .italian = "0,00", .c = "0.00"},
    };
    // The sign has to be settled after rounding: -0.001 becomes zero at two decimals and must lose
    // its minus, while -2.3696 keeps it as -2.37.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.tag);
        useLocale(kItalian);
        EXPECT_EQ(toolkit::fixedToText(row.value, 2), QString::fromUtf8(row.italian));
        useLocale(QLocale::c());
        EXPECT_EQ(toolkit::fixedToText(row.value, 2), QString::fromUtf8(row.c));
    }
}

TEST_F(Numbers, WrittenDoublesReadBackUnderTheSameSettings)
{
    for (const QLocale &locale : {kItalian, QLocale::c()}) {
        useLocale(locale);
        for (const double value : {0.51, -27.0, 1e-300, 1e308, 123456789.123456789}) {
            const QString text = toolkit::doubleToText(value);
            ASSERT_TRUE(toolkit::isNumeric(text)) << text.toStdString();
            // The expected value is the input cut to fifteen digits, not the input itself:
            // 123456789.123456789 is written as 123456789.123457, and the lost digits cannot come
            // back.
            EXPECT_DOUBLE_EQ(toolkit::toDouble(text), std::stod(QString::number(value, 'g', 15).toStdString()));
        }
    }
}

// The doubles from 1.797693134862315e308 up to the largest round to
// 1.79769313486232e308 at fifteen digits, beyond the range: such a text
// would read back as infinity and fail the numeric test. Found by fuzzing.
TEST_F(Numbers, TheLargestDoublesAreWrittenAsANumberThatReadsBack)
{
    const struct {
        QLocale locale;
        const char *largest;
    } cases[] = {{kItalian, "1,79769313486231E+308"}, {QLocale::c(), "1.79769313486231e+308"}};
    for (const auto &c : cases) {
        useLocale(c.locale);
        const std::string largest = c.largest;
        // Steps through neighbouring doubles from DBL_MAX downwards, a handful of values in all.
        // DBL_MAX is about 1.7976931348623157e308, so ordinary rounding would end in 232 and
        // overflow; the text has to end in 231 instead.
        for (double value = DBL_MAX; value >= 1.797693134862315e308; value = std::nextafter(value, 0.0)) {
            const QString text = toolkit::doubleToText(value);
            EXPECT_EQ(text.toStdString(), largest) << value;
            EXPECT_TRUE(toolkit::isNumeric(text)) << text.toStdString();
            EXPECT_EQ(toolkit::toDouble(text), 1.79769313486231e308) << text.toStdString();

            // The negative end must also move towards zero, or it would read back as minus
            // infinity.
            const QString negative = toolkit::doubleToText(-value);
            EXPECT_EQ(negative.toStdString(), '-' + largest);
            EXPECT_EQ(toolkit::toDouble(negative), -1.79769313486231e308);
        }
        // Just below, fifteen digits stay in range and are written as ever.
        EXPECT_EQ(toolkit::doubleToText(1.7976931348623149e308).toStdString(), largest);
        // The exponent letter follows the setting too: small in C, capital in Italian.
        EXPECT_EQ(toolkit::doubleToText(1e308).toStdString(), c.locale == QLocale::c() ? "1e+308" : "1E+308");
    }
}

} // namespace

// The writer of large tables writes every number byte for byte as
// doubleToText does, under settings with one-character symbols and under
// settings with others (where it writes through doubleToText): the halfway
// cases that Qt rounds away from zero, negative zero, the largest doubles,
// the smallest, and a spread of every exponent.
TEST_F(Numbers, TheTableWriterWritesWhatDoubleToTextWrites)
{
    // The first entry is an exact binary fraction whose sixteenth digit is a lone 5: away from
    // zero it ends in 813, while rounding half to even would give 812. Infinity and NaN are here
    // as well, since the writer must match doubleToText on them too.
    std::vector<double> values = {0.0, -0.0, 1.218292236328125, -0.0002384185791015625, 1234567890123455.0,
                                  12345678901234550.0, 0.5, 1e15, 1e16, 123456789012345.0, 1e-5, 1e-4, 0.51,
                                  0.5700000000000001, 1.1099999999999999, DBL_MAX, -DBL_MAX,
                                  std::nextafter(DBL_MAX, 0.0), 4.9e-324, DBL_MIN, 1e21, -2.5e-7, 100, 74.5602,
                                  std::numeric_limits<double>::infinity(), std::nan("")};
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(23);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        // Random bits taken as a double reach subnormals, infinities and NaNs as well as ordinary
        // numbers of any size.
        values.push_back(std::bit_cast<double>(bits));
        // A whole number below 100000 divided by a power of two up to 2^39 is held exactly, which
        // makes true halfway cases possible.
        values.push_back(std::ldexp(static_cast<double>(random() % 100000), -static_cast<int>(random() % 40)));
        // Thousandths from -1000 to 999.999, where the subtraction can leave a binary tail that
        // fifteen digits must hide.
        values.push_back(static_cast<double>(random() % 2000000) / 1000.0 - 1000.0);
    }
    for (const char *name : {"it_IT", "C", "en_US", "de_CH", "fr_FR", "sv_SE", "ar_EG", "fa_IR"}) {
        SCOPED_TRACE(name);
        useLocale(QLocale(QString::fromLatin1(name)));
        // Made after useLocale and used under that setting alone, so its symbols cannot come from
        // the previous round.
        const toolkit::NumberWriter writer;
        int wrong = 0;
        for (const double value : values) {
            // A fresh buffer for each value, because appendDouble adds to what is already there.
            QByteArray written;
            writer.appendDouble(written, value);
            // Only the first four mismatches of each setting are reported, which is enough to fail
            // the case without flooding the log. The bit pattern is printed because it identifies
            // the double exactly.
            if (written != toolkit::doubleToText(value).toUtf8() && ++wrong < 5)
                ADD_FAILURE() << std::bit_cast<std::uint64_t>(value) << ": " << written.toStdString();
        }
        for (const long long value : {0LL, 7LL, -7LL, 91LL, 10000LL, 1234567LL}) {
            QByteArray written;
            writer.appendInteger(written, value);
            // Compared as UTF-8 bytes, since digits and minus signs outside ASCII take more than
            // one byte.
            EXPECT_EQ(written, toolkit::integerToText(value).toUtf8());
        }
    }
}
