// The floors of the cold-start benchmark: programs that load libraries of the
// game and do nothing else. They call none of them; they only keep one symbol
// of each, so the linker keeps each library. `coldstart_baseline` loads every
// library the game's programs use (the window program's display, sound and GL
// libraries too); built with COLDSTART_HEADLESS_LIBRARIES, it loads only those
// a headless run opens (the benchmark checks both sets against the programs).

#ifndef COLDSTART_HEADLESS_LIBRARIES
#include <SDL.h>
#include <epoxy/gl.h>
#endif
#include <sodium.h>
#include <sqlite3.h>
#include <stb_image_write.h>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolverMt.h>
#include <LinearMath/btAlignedAllocator.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

namespace
{
// Read through a volatile flag that is never set, so nothing is called.
volatile bool never = false;
} // namespace

int main()
{
    if (never)
    {
#ifndef COLDSTART_HEADLESS_LIBRARIES
        SDL_GetVersion(nullptr);
        epoxy_gl_version();
#endif
        sqlite3_libversion();
        sodium_version_string();
        stbi_write_png(nullptr, 0, 0, 0, nullptr, 0);
        btAlignedAllocSetCustom(nullptr, nullptr);
        gContactBreakingThreshold = static_cast<float>(std::cos(static_cast<double>(never)));
        btSequentialImpulseConstraintSolverMt::s_minBatchSize = 0;
        // A destructor on an exception's path, as the game has everywhere (the unwinder's library).
        const std::string name = "x";
        std::fputs(name.c_str(), stderr);
        std::terminate();
    }
    return 0;
}
