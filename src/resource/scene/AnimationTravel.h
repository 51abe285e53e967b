#pragma once

#include <json/value.h>

// How far a scene entry's movement animations can carry it from where the file puts it: each moves it out along its
// vector and back. Not finite when a movement or a rotation rate is not, since the object would be drawn nowhere.
// Read as the animations will read their vectors, in float; entries that do not load are left to that load.
double movementTravel(const Json::Value& animations);
