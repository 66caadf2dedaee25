#pragma once

namespace text {

// Makes local-time conversions read the system's zone file once. While TZ is unset, glibc
// checks /etc/localtime again on every conversion (a file-system call per date read from the
// database); naming that same file in TZ keeps the zone and drops the repeated checks.
// Call at the start of main, before any thread starts.
void fijaZonaHorariaLocal();

} // namespace text
