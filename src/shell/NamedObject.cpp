#include "shell/NamedObject.h"

#include <fcntl.h>
#include <semaphore.h>

bool NamedObjectExists(const char* name) {
    // Opened for full access and without O_CREAT: only an existing, usable object counts.
    sem_t* sem = sem_open(name, O_RDWR);
    if (sem == SEM_FAILED) return false;
    sem_close(sem);
    return true;
}
