/*
 * Describes the stored settings of a game as one schema, built on the first call and shared by
 * later ones.
 */
#include "model/CommonGameData.h"

namespace gs {

const serial::ClassSchema<CommonGameData>& CommonGameData::Schema() {
    // None of these members is marked optional, and the order of the Add calls is their order in
    // the file.
    static const auto schema = serial::ClassSchema<CommonGameData>("CommonGameData")
                                   .Add("playManagerName", &CommonGameData::playManagerName)
                                   .Add("boardConfigName", &CommonGameData::boardConfigName)
                                   .Add("numOfPlayers", &CommonGameData::numOfPlayers)
                                   .Add("usePlayerTimer", &CommonGameData::usePlayerTimer)
                                   .Add("playerInstructionTime", &CommonGameData::playerInstructionTime)
                                   .Add("playerActionTime", &CommonGameData::playerActionTime);
    return schema;
}

}  // namespace gs
