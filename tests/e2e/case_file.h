#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One end-to-end case: the program to run, its arguments and standard input, and the standard
// output, standard error and exit status it must give, byte for byte.
//
// Case files are plain text. A case starts with a line "[name]" and holds lines "key = value"
// (or "key += value" to append). Keys: programs (the case runs once for each name listed),
// args, stdin, stdout, stderr, status, stdout_to (a path that receives standard output, which is
// then not compared), env (NAME=value entries for the program). A line "define NAME = value"
// outside a case names a text for later values. Lines starting with '#' and blank lines are
// skipped.
//
// Values are written with escapes: \n \r \t \0 \\ \{ \xHH, and no others; {NAME} stands for a
// defined text and {NAME*N} for it repeated N times. Nothing is trimmed: a value is everything
// after "= ", and "key =" at the end of a line gives the empty value. The loader may be given
// texts that every file can use as if it had defined them first (for example a path the build
// decides).
struct EndToEndCase {
  std::string file;
  std::string name;
  std::string program;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::string input;
  std::string expected_out;
  std::string expected_err;
  std::string stdout_to;
  int expected_status = 0;
};

// Names the case in test reports.
void PrintTo(const EndToEndCase& c, std::ostream* os);

struct CaseSource;

// A case as listed: enough to name it. Its texts, which repetition can make large, are decoded
// only by `load`, so that listing all cases stays cheap however many there are.
struct ListedCase {
  std::string file;
  std::string name;
  std::string program;
  std::shared_ptr<const CaseSource> source;

  EndToEndCase load() const;
};

void PrintTo(const ListedCase& c, std::ostream* os);

// Every case of every "*.cases" file in the folder, one entry per program a case names; the
// given texts are defined at the start of each file. A notation error in a file is reported
// when the folder is listed.
std::vector<ListedCase> list_cases(
    const std::string& folder,
    const std::vector<std::pair<std::string, std::string>>& predefined = {});

// The same cases, loaded.
std::vector<EndToEndCase> load_cases(
    const std::string& folder,
    const std::vector<std::pair<std::string, std::string>>& predefined = {});

// A value written in the case-file notation, decoded.
std::string decode_value(const std::string& text,
                         const std::vector<std::pair<std::string, std::string>>& defines);
