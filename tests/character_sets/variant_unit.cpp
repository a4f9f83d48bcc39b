// One unit of a program that uses a variant of its own, given by CONEX_CHARACTER_SET_VARIANT; the
// program links this unit twice, with two variants (variants_in_one_program_test.cpp).

#include <string>
#include <typeinfo>

#include "conex/character_sets/character_set.h"

#define VARIANT_FUNCTION_NAME(variant) VARIANT_FUNCTION_NAME_OF(variant)
#define VARIANT_FUNCTION_NAME_OF(variant) type_of_variant_##variant

std::string VARIANT_FUNCTION_NAME(CONEX_CHARACTER_SET_VARIANT)() {
  return typeid(conex::CharacterSet).name();
}
