#include "model/ModelManager.h"

#include "core/BoltManager.h"
#include "model/PartManager.h"

namespace boltworks
{


void ModelManager::RemapReferences(const platform::CloneMap& map)
{
    for (PartManager*& part : Parts)
        part = map.Map(part);
}

void PartManager::AddBolt(BoltManager& bolt, bool isShort)
{
    bolt.SetShortState(isShort);
    Bolts.push_back(&bolt);
}

} // namespace boltworks
