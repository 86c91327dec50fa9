#include "actions/city_attack.h"

namespace lc {

void AttackOrOccupyCity(Game&, int) {}
void ShowGarrisonPicker(Game&, int) {}
void ConfirmGarrison(Game&) {}
void ApplyOccupation(Game&, std::string_view) {}
void ApplySiegeReport(Game&, std::string_view) {}

}  // namespace lc
