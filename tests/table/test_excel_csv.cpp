// The CSV for Excel: a text cell that Excel would run as a formula gets an apostrophe; numbers
// and everything else stay byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "table/TableCsv.h"

namespace {

TEST(ExcelCsv, OnlyFormulaLikeTextCellsGetAnApostrophe) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a,b\n1,2\n", "a,b\n1,2\n"},
        {"=1+2,+cmd|' /C calc'!A0,@SUM(A1),-2+3\n", "'=1+2,'+cmd|' /C calc'!A0,'@SUM(A1),'-2+3\n"},
        {"-1.5,+4,-,+,-.5,-0,-----\n", "-1.5,+4,-,+,-.5,-0,-----\n"},
        {"\tx,\"\rx\",\"=a,\"\"b\"\"\"\n", "'\tx,\"'\rx\",\"'=a,\"\"b\"\"\"\n"},
        {"\"a\n=b\",=c\n,\n", "\"a\n=b\",'=c\n,\n"},
        {"x,y", "x,y"},
        {"1,=x", "1,'=x"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExcelSafeCsv(c.in), c.out) << c.in;
}

}  // namespace
