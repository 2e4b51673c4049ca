#pragma once

#include <string>

// Decoders of the race programme's codes (codes as read, not scaled). Each gives the text
// in Shift-JIS, or "" for a code it does not list.
std::string SurfaceText(int code);         // 1 芝, 2 ダート, 3 障害
std::string DirectionText(int code);       // 1 右周, 2 左周, 3 直線, 9 他
std::string CourseSideText(int code);      // 1 内周, 2 外周, 3 直ダ, 9 他
std::string CategoryText(int code);        // 11 ３歳 ... 99 その他
std::string ConditionText(int code);       // 4 400万下 ... 90 オープン
std::string SymbolText(int code);          // 0 なし, 1 ○混 ...
std::string SexRestrictionText(int code);  // 0 なし, 1 牡馬限定 ...
std::string DesignationText(int code);     // 0 なし, 1 ○指 ...
std::string WeightRuleText(int code);      // 1 ハンデ, 2 別定, 3 馬齢, 4 定量
std::string GradeText(int code);           // 1 Ｇ１, 2 Ｇ２, 3 Ｇ３, 4 重賞, 5 特別

struct RaceProgram;

// The race description lines of a programme record (Shift-JIS): the start line (発走, time,
// grade, name or category and condition, distance), the course line (surface/side/direction)
// and the conditions line (symbol/sex/designation/weight rule, each present one with "/").
std::string StartLineText(const RaceProgram& race);
std::string CourseLineText(const RaceProgram& race);
std::string ConditionsLineText(const RaceProgram& race);
