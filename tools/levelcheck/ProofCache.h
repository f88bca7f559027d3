#pragma once
// Proofs kept in a file between runs, so that a level checked before is not played again. An
// entry's key is the hash of the level file's text, of this program's own executable (which
// holds the game's rules and physics, so any change to them makes new keys) and of the options
// that change the answer. A file that cannot be read or parsed is simply started afresh.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/levelcheck/Proof.h"

namespace boltworks::check
{

class ProofCache
{
public:
    /// The cache in `file` (which need not exist yet).
    explicit ProofCache(std::filesystem::path file);

    /// The key of a proof of the level with text `levelText` under these options; empty when
    /// this program cannot read its own executable (then nothing may be kept).
    static std::string Key(const std::string& levelText, std::size_t bound, const DifficultyOptions* measure);

    /// The proof kept under `key`, if any.
    std::optional<Proof> Find(const std::string& key) const;
    /// Keeps `proof` under `key` and writes the file; false (and a message) when it cannot be written.
    bool Store(const std::string& key, const Proof& proof, std::string& error);

private:
    std::filesystem::path file_;
    std::vector<std::pair<std::string, std::string>> entries_; // key, proof as JSON text
};

} // namespace boltworks::check
