// The frame tool's text and number routines. They are the drawing model's own,
// compiled into both programs, so that both read and write numbers alike.
#pragma once

#include "jww/TextNumbers.h"

namespace frametool {

using jww::ExchangeDouble;
using jww::FloatToText;
using jww::IntToText;
using jww::RemoveSpaces;
using jww::StrToFloatZero;
using jww::StrToIntZero;

}  // namespace frametool
