#include "document/RaceFields.h"

#include <string_view>

#include "data/FixedText.h"
#include "data/Nfkc.h"
#include "data/Records.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/TidyCells.h"
#include "race/RaceTexts.h"

namespace {

std::string Trimmed(std::string_view sjis) {
    return std::string(TrimBlanks(Utf8FromSjis(sjis)));
}

// The conditions line joins its parts with slashes: one left at either end (a weight rule of
// none, an unlisted symbol) separates nothing.
std::string WithoutOuterSlashes(std::string text) {
    const std::size_t first = text.find_first_not_of('/');
    if (first == std::string::npos) return {};
    return std::string(TrimBlanks(text.substr(first, text.find_last_not_of('/') + 1 - first)));
}

}  // namespace

const RaceProgram* CurrentRaceProgram(const CNuvraDoc& doc) {
    int index = -1;
    if (!doc.FindRaceProgram(index)) return nullptr;
    return &doc.Day().programs[static_cast<std::size_t>(index)];
}

std::vector<std::string> TidyRaceFields(const CNuvraDoc& doc) {
    const RaceProgram* p = CurrentRaceProgram(doc);
    if (!p) return std::vector<std::string>(7);
    std::vector<std::string> fields;
    const std::string_view when = p->dateTimeText.view();
    fields.push_back(when.size() >= 12
                         ? std::string(when.substr(8, 2)) + ":" + std::string(when.substr(10, 2))
                         : std::string());
    // Only the field's padding goes: a name may hold blanks ("湖畔 ハンデキャップ").
    fields.push_back(Trimmed(p->raceName.view()));
    fields.push_back(p->gradeCode > 0 ? Trimmed(GradeText(p->gradeCode)) : std::string());
    fields.push_back(p->distance > 0 ? std::to_string(p->distance) : std::string());
    fields.push_back(Trimmed(CourseLineText(*p)));
    fields.push_back(Trimmed(CategoryText(p->categoryCode) + ConditionText(p->conditionCode)));
    fields.push_back(WithoutOuterSlashes(Trimmed(ConditionsLineText(*p))));
    for (std::string& field : fields) field = NfkcText(field);
    return fields;
}
