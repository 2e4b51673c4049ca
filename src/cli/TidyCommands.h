#pragma once

#include <string>

struct CommandLine;
struct HeadlessDay;
struct RaceOdds;
class RunnerKeyCheck;

// Writes UTF-8 text to standard output, behind a byte order mark with --bom.
// Tidy text written as PrintTidy writes it, without the byte order mark (a day of several).
void WriteTidyText(const CommandLine& line, const std::string& utf8);
void PrintTidy(const CommandLine& line, const std::string& utf8);
// The byte order mark alone, with --bom, before a display form.
void PrintBom(const CommandLine& line);

// The tidy outputs of the commands (table/TidyCsv), run on the day they loaded: --table (of
// the race that VENUE RACE names, or --all), --races and --odds of the selected race. Return
// the exit status.
int RunTidyTable(HeadlessDay& day, const CommandLine& line);
int RunTidyRaces(HeadlessDay& day, const CommandLine& line);
int PrintTidyOdds(HeadlessDay& day, const CommandLine& line, const RaceOdds& odds);

// The same for one day among several, its header written when `header` is set (the first
// day), the rows as they are made: every race's runners (their keys checked), every race.
void WriteTidyTableDay(HeadlessDay& day, const CommandLine& line, bool header,
                       RunnerKeyCheck& keys);
void WriteTidyRacesDay(HeadlessDay& day, const CommandLine& line, bool header);
// The runners that repeat a key in a tidy table: said, and status 1 in place of 0.
int TidyKeysStatus(const RunnerKeyCheck& keys, int status);
