#pragma once
// The opening scene's sequence and the arrival's small replay of it, registered under
// "<prefix>KidnapSequence" and "<prefix>MiniKidnapSequence": the kidnappers (two guards and the
// princess, built from the model recipes), the help sign, the pan target and the trigger.
#include <memory>

#include "engine/pool/TemplateRegistry.h"

namespace engine {
class ModelLibrary;
}

void RegisterCinematicTemplates(engine::TemplateRegistry& templates, const std::shared_ptr<engine::ModelLibrary>& models,
                                const char* prefix);
