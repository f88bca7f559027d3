// The headless program's display side: none. Runs that need a window are handed over to the window
// program before anything else happens, so nothing here is reached in a normal run.

#include "app/Display.h"

namespace app
{

const bool HasDisplay = false;

platform::Result<std::unique_ptr<Display>> OpenDisplay(int, int, bool, int, std::optional<platform::ScreenInsets>)
{
    return platform::Result<std::unique_ptr<Display>>::Failure("this program runs headless only");
}

void OpenPlayerDevices(platform::RuntimeConfig&, std::ostream&) {}

} // namespace app
