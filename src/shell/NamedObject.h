#pragma once

// Whether another program holds the named system object (a POSIX named semaphore such as
// "/Nuvra01"). Never creates it.
bool NamedObjectExists(const char* name);
