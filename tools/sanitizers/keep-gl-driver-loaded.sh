# Sourced by the sanitizer and memcheck runs. glfwTerminate unloads Mesa's driver, and with it the globals
# that still point to the driver's allocations: LeakSanitizer and memcheck then report those blocks as leaks
# of an unknown module. Preloading the driver's libraries keeps them mapped for the whole process, so their
# memory stays reachable and every stack frame keeps its module name.
gl_driver_libraries=()
for library in libGL.so.1 libGLX_mesa.so.0; do
    path=$(/sbin/ldconfig -p | awk -v name="$library" '$1 == name && /x86-64/ { print $NF; exit }')
    [ -n "$path" ] && gl_driver_libraries+=("$path")
done
if [ ${#gl_driver_libraries[@]} -gt 0 ]; then
    swrast="$(dirname "${gl_driver_libraries[0]}")/dri/swrast_dri.so"
    [ -f "$swrast" ] && gl_driver_libraries+=("$swrast")
    LD_PRELOAD="$(IFS=:; echo "${gl_driver_libraries[*]}")${LD_PRELOAD:+:$LD_PRELOAD}"
    export LD_PRELOAD
fi
unset gl_driver_libraries library path swrast
