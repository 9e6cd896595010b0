// The words that tell a user why an expression failed its syntax check and
// at which character, in the symbols in force.
#pragma once

#include <string>

#include "kelpra/keywords/key_out_logic.h"
#include "kelpra/keywords/metachars.h"

// UTF-8, for instance "an operator (&&, || or %) is missing before character
// 4". Empty when the logic holds no syntax fault.
std::string SyntaxFaultText(const CKeyOutLogic& logic, const CMetaChars& metaChars);
