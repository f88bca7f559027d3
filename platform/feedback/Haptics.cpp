/*
 * Turns an impact strength into a fixed lowercase word, with "unknown" for values outside the
 * enum.
 */
#include "platform/feedback/Haptics.h"

namespace platform
{

const char* ImpactName(Impact impact)
{
    switch (impact)
    {
    case Impact::Light:
        return "light";
    case Impact::Medium:
        return "medium";
    case Impact::Heavy:
        return "heavy";
    }
    return "unknown";
}

} // namespace platform
