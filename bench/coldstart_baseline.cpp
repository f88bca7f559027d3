// The floor of the cold-start benchmark: a program that loads the same
// libraries as the game and does nothing else. It calls none of them; it
// only keeps one symbol of each, so the linker keeps each library (the
// benchmark checks that both programs load the same set).

#include <SDL.h>
#include <epoxy/gl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <stb_image_write.h>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolverMt.h>
#include <LinearMath/btAlignedAllocator.h>

#include <cmath>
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
        SDL_GetVersion(nullptr);
        epoxy_gl_version();
        sqlite3_libversion();
        sodium_version_string();
        stbi_write_png(nullptr, 0, 0, 0, nullptr, 0);
        btAlignedAllocSetCustom(nullptr, nullptr);
        gContactBreakingThreshold = static_cast<float>(std::cos(static_cast<double>(never)));
        btSequentialImpulseConstraintSolverMt::s_minBatchSize = 0;
        // A destructor on an exception's path, as the game has everywhere (the unwinder's library).
        const std::string name = "x";
        SDL_Log("%s", name.c_str());
        std::terminate();
    }
    return 0;
}
