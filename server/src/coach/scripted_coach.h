#pragma once

#include "coach/scene.h"

#include <string>

// The coach without a language model: finds what the learner's line asks for among the intents
// the scene expects next (then among all of them) and answers that intent's line at the pace.
struct ScriptedTurn {
    std::string reply;
    std::string node; // the intent answered; unchanged when nothing matched
};

[[nodiscard]] ScriptedTurn scriptedReply(const Scene& scene, const std::string& level,
                                         const std::string& node, const std::string& message);
