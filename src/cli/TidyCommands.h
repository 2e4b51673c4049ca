#pragma once

#include <string>

struct CommandLine;
struct HeadlessDay;
struct RaceOdds;

// Writes UTF-8 text to standard output, behind a byte order mark with --bom.
void PrintTidy(const CommandLine& line, const std::string& utf8);
// The byte order mark alone, with --bom, before a display form.
void PrintBom(const CommandLine& line);

// The tidy outputs of the commands (table/TidyCsv), run on the day they loaded: --table (of
// the race that VENUE RACE names, or --all), --races and --odds of the selected race. Return
// the exit status.
int RunTidyTable(HeadlessDay& day, const CommandLine& line);
int RunTidyRaces(HeadlessDay& day, const CommandLine& line);
int PrintTidyOdds(HeadlessDay& day, const CommandLine& line, const RaceOdds& odds);
