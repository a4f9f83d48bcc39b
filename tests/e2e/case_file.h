#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// One end-to-end case: the program to run, its arguments and standard input, and the standard
// output, standard error and exit status it must give, byte for byte.
//
// Case files ("*.cases") are plain text, read line by line; lines starting with '#' and blank
// lines are skipped.
//   [name]                a case starts; its name, with the file's and the program's, names the
//                         test (letters, digits and '_'); a test name has at most 74 characters,
//                         so that a line of the test report fits 120 columns.
//   key = value           a field of the case; "key += value" appends to it. Keys: programs
//                         (the case runs once for each name listed), args, stdin, stdout,
//                         stderr, status, stdout_to (a path that receives standard output, which
//                         is then not compared, or "closed" for no standard output at all), env
//                         (NAME=value entries for the program), windows_stdout (the standard
//                         output on Windows, where the input means more than its line ends
//                         there; see `for_this_platform`), stdin_from (a path opened as standard
//                         input instead of stdin, or "closed" for no standard input at all).
//   define NAME = value   outside a case: a text for the values after it.
//   include PATH          outside a case: the definitions of another file, PATH relative to
//                         this one, as if they stood here ("*.defines" files hold only these).
//
// Values are written with escapes \n \r \t \0 \\ \{ \xHH, and no others, and with references in
// braces:
//   {NAME}                a defined text; {NAME*N} the text N times
//   {PROGRAM}             the program the case runs on (in a case's values, not in a define)
//   {A..B}                the bytes from A to B, in order, A and B each a character or an
//                         escape: {\x01..\x08} is the eight bytes 1 to 8
//   {A..B each TEXT}      each of those bytes followed by TEXT (escapes only, no braces):
//                         {0..2 each \n} is "0\n1\n2\n"
// Nothing is trimmed: a value is everything after "= ", and "key =" at the end of a line gives
// the empty value. The loader may be given texts that every file can use as if it had defined
// them first (for example a path the build decides).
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
  std::string stdin_from;
  int expected_status = 0;
  std::optional<std::string> expected_out_on_windows;
  std::string skip_reason;  // set by for_this_platform when the case cannot run here
};

// Names the case in test reports.
void PrintTo(const EndToEndCase& c, std::ostream* os);

struct CaseSource;

// A case as listed: enough to name it. Its values, which repetition can make large, are decoded
// only by `load`, so that listing all cases stays cheap however many there are.
struct ListedCase {
  std::string file;
  std::string name;
  std::string program;
  std::shared_ptr<const CaseSource> source;

  EndToEndCase load() const;
};

void PrintTo(const ListedCase& c, std::ostream* os);

using CaseTexts = std::vector<std::pair<std::string, std::string>>;

// Every case of every "*.cases" file in the folder, one entry per program a case names; the
// given texts are defined at the start of each file. A notation error in a file is reported
// when the folder is listed.
std::vector<ListedCase> list_cases(const std::string& folder, const CaseTexts& predefined = {});

// The case as the programs of this platform meet it. A case whose standard output goes to a
// device this system does not have (/dev/full, outside Linux) is skipped, with `skip_reason`
// saying why; otherwise, elsewhere than on Windows, the case is as it is. On Windows the C
// runtime's text mode writes each "\n" as "\r\n" and reads "\r\n" as "\n", so there every "\n" of
// the input and of both outputs becomes "\r\n" (a raw "\r" stays as it is and keeps its meaning);
// text-mode input ends at byte 26 (Ctrl-Z), so a case that holds one states its output there in
// windows_stdout; and a case whose standard output goes to a POSIX device (/dev/full) or is
// closed, or whose standard input is a directory or a closed descriptor (stdin_from), is skipped
// there, with `skip_reason` saying why. For the WASI modules under Node (the wasm preset) a case
// that Node's runtime or the WASI C library turns otherwise is skipped, saying how.
EndToEndCase for_this_platform(EndToEndCase c);
