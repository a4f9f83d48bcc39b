#include <gtest/gtest.h>

#include <string>

// Two units of this program include the character set with variants 1 and 3 (variant_unit.cpp).
std::string type_of_variant_1();
std::string type_of_variant_3();

namespace {

// Each variant is a type of its own, so the program holds two types, not one defined twice.
TEST(CharacterSetVariants, AreTypesOfTheirOwnInOneProgram) {
  EXPECT_NE(type_of_variant_1(), type_of_variant_3());
}

}  // namespace
