#pragma once
// A listening check without speakers: figures of a clip that show a fault one would hear
// (loudness, peak and clipping, offset, where its energy lies, clicks at its ends or its loop seam).

#include <iosfwd>
#include <string>

#include "platform/audio/AudioClip.h"

namespace soundgen
{

/// The column heads of Report's lines.
void ReportHeader(std::ostream& out);
/// One line of figures for `clip`; a loop is also checked across its seam.
void Report(std::ostream& out, const std::string& label, const platform::AudioClip& clip, bool loop);

} // namespace soundgen
