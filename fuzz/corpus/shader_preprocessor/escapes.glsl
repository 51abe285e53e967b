#include "../secret.glsl"
#include "sub/../../secret.glsl"
#include "/etc/hostname"
#include "folder.glsl"
