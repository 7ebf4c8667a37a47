/*
 * Holds the process-wide folders, switches, attribute table, extents and abort-poll counters;
 * PollAbort asks the installed poll and answers false while none is set.
 */
#include "jww/ProcessValues.h"

#include "jww/AttributeTable.h"

namespace jww {

std::string ProgramFolder;
std::string BindImageFolder;
bool ExtractBindImages = false;
bool KeepBindImages = false;

std::unique_ptr<TgraAttribute> GraAttribute;

double ExtentMinX = 0.0;
double ExtentMinY = 0.0;
double ExtentMaxX = 0.0;
double ExtentMaxY = 0.0;

std::function<bool()> AbortPoll;
uint32_t AbortPollInterval = 65536;
uint32_t AbortPollWork = 0;

bool PollAbort() { return AbortPoll && AbortPoll(); }

}  // namespace jww
