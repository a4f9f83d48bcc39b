// The case-file notation: what the loader makes of a value, and the errors it reports.

#include "tests/e2e/case_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace {

// A folder of case files made for one test, removed after it.
class CaseFolder : public testing::Test {
 protected:
  // The random number keeps tests that run at the same time in separate folders.
  CaseFolder()
      : folder_(std::filesystem::temp_directory_path() /
                ("case-files-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directory(folder_);
  }
  ~CaseFolder() override { std::filesystem::remove_all(folder_); }

  void write(const std::string& name, const std::string& text) const {
    // Binary mode keeps "\n" as one byte on Windows too. The temporary stream closes at the end of
    // the statement, so the file is complete before it is listed.
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  std::vector<ListedCase> listed() const { return list_cases(folder_.string(), {{"GIVEN", "g"}}); }
  // The standard input of the one case that `text` holds, on its first program.
  std::string input_of(const std::string& text) const {
    // `text` is in the notation of case files, so a backslash meant for the loader is doubled in
    // the C++ literal.
    write("one.cases", "[case]\nprograms = p\nstdin = " + text + "\n");
    return listed().at(0).load().input;
  }
  // Only lists the cases and loads none, so an error returned here was found while reading the
  // file.
  std::string error_of(const std::string& text) const {
    write("one.cases", text);
    try {
      listed();
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "no error";
  }

 private:
  std::filesystem::path folder_;
};

TEST_F(CaseFolder, DecodesEscapesDefinitionsAndRepetitions) {
  write("one.cases", "define ab = a\\x62\n[case]\nprograms = p\nstdin = {ab*3}\\t{GIVEN}\\{\\0\n");
  // The length 10 keeps the final zero byte, at which a plain C string would end: six letters, the
  // tab, g, the brace and the zero.
  EXPECT_EQ(listed().at(0).load().input, std::string("ababab\tg{\0", 10));
}

TEST_F(CaseFolder, WritesARangeOfBytesInOrder) {
  EXPECT_EQ(input_of("{a..e}"), "abcde");
  // Bytes above 127 are negative where char is signed, so this also covers the unsigned comparison
  // of the two ends.
  EXPECT_EQ(input_of("{\\xFD..\\xFF}"), "\xFD\xFE\xFF");
  EXPECT_EQ(input_of("{\\0..\\x02}"), std::string("\0\1\2", 3));
  EXPECT_EQ(input_of("{x..x}"), "x");
}

TEST_F(CaseFolder, FollowsEachByteOfARangeByItsText) {
  EXPECT_EQ(input_of("{0..2 each \\n}"), "0\n1\n2\n");
  // The expected literal is split because a C++ hex escape takes in every hex digit after it:
  // "\x015" would be a single character.
  EXPECT_EQ(input_of("{\\x01..\\x02 each 5\\r\\n}"),
            "\x01"
            "5\r\n\x02"
            "5\r\n");
}

TEST_F(CaseFolder, NamesTheProgramInEachRunOfACase) {
  write("one.cases", "[case]\nprograms = first second\nstderr = {PROGRAM}: x\nargs = {PROGRAM}\n");
  const auto cases = listed();
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[0].load().expected_err, "first: x");
  EXPECT_EQ(cases[1].load().expected_err, "second: x");
  EXPECT_EQ(cases[1].load().args, std::vector<std::string>{"second"});
}

TEST_F(CaseFolder, TakesTheDefinitionsOfAnIncludedFile) {
  // The extension keeps this file out of the listing, so at(0) below is the case of one.cases.
  write("shared.defines", "# shared\ndefine s = shared\n");
  write("one.cases", "include shared.defines\n[case]\nprograms = p\nstdout = {s}!\n");
  EXPECT_EQ(listed().at(0).load().expected_out, "shared!");
}

// Windows text mode: "\n" is "\r\n" on the wire, a raw "\r" stays, windows_stdout holds there,
// and a POSIX device is skipped; elsewhere the case stays as written.
TEST_F(CaseFolder, GivesTheCaseAsThePlatformsProgramsMeetIt) {
  // Three cases in one file, listed in the order written, so the indexes 0 to 2 below follow the
  // text.
  write("one.cases",
        "[case]\nprograms = p\nstdin = 7\\r\\nq\\n\nstdout = a\\n\nstderr = e\\n\n"
        "windows_stdout = w\\n\n[full disk]\nprograms = p\nstdout_to = /dev/full\n"
        "[no device]\nprograms = p\nstdout_to = /dev/no-such-device\n");
  const EndToEndCase here = for_this_platform(listed().at(0).load());
  const EndToEndCase full = for_this_platform(listed().at(1).load());
  const EndToEndCase missing = for_this_platform(listed().at(2).load());
  EXPECT_NE(missing.skip_reason.find("/dev/no-such-device"), std::string::npos);
#ifdef _WIN32
  // The raw "\r" stays and the "\n" after it gains its own, hence two in a row.
  EXPECT_EQ(here.input, "7\r\r\nq\r\n");
  EXPECT_EQ(here.expected_out, "w\r\n");
  EXPECT_EQ(here.expected_err, "e\r\n");
  EXPECT_NE(full.skip_reason.find("/dev/full"), std::string::npos) << full.skip_reason;
#else
  EXPECT_EQ(here.input, "7\r\nq\n");
  EXPECT_EQ(here.expected_out, "a\n");
  EXPECT_EQ(here.expected_err, "e\n");
  // Skipped exactly where the device is missing, so the check holds on systems with and without
  // /dev/full.
  EXPECT_EQ(full.skip_reason.empty(), std::filesystem::exists("/dev/full")) << full.skip_reason;
#endif
  EXPECT_EQ(here.skip_reason, "");
}

// Each call of error_of writes one.cases anew, so line numbers start from 1 every time.
TEST_F(CaseFolder, ReportsNotationErrorsAtTheirLine) {
  EXPECT_EQ(error_of("[case]\nprograms = p\nstdin = {nothing}\n"),
            "one.cases:3: undefined text {nothing}");
  EXPECT_EQ(error_of("define a = {PROGRAM}\n"), "one.cases:1: {PROGRAM} stands only in a case");
  EXPECT_EQ(error_of("define a = 1\ndefine a = 2\n"), "one.cases:2: {a} is defined already");
  EXPECT_EQ(error_of("[case]\nprograms = p\nstdin = {b..a}\n"),
            "one.cases:3: a range runs upwards");
  EXPECT_EQ(error_of("[case]\nprograms = p\nstdin = {a..b and}\n"),
            "one.cases:3: expected ' each '");
  EXPECT_EQ(error_of("[case]\nprograms = p\nstdin = \\q\n"), "one.cases:3: unknown escape \\q");
  // The missing program shows only when the case is closed, here at the end of the file, so the
  // place has no line number.
  EXPECT_EQ(error_of("[case]\nstdin = x\n"), "one.cases: end: case 'case' names no program");
  EXPECT_EQ(error_of("[case]\nprograms = p\nstatus = one\n"), "one.cases:3: a status is a number");
  write("shared.defines", "[case]\n");
  // The place names the included file, not the one with the include line: the error already
  // carries it and passes through the outer read unchanged.
  EXPECT_EQ(error_of("include shared.defines\n"),
            "shared.defines:1: an included file holds definitions only");
}

}  // namespace
