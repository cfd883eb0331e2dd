/*
 * Hands out the guide text kSkillGuide from skill_guide.h as a view.
 */
#include "cli/commands/skill.h"

#include "skill_guide.h"

namespace rared::cli {

std::string_view skill_guide() { return kSkillGuide; }

}  // namespace rared::cli
