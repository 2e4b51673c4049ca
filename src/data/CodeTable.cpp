/*
 * Holds the single compiled copy of CodeTable<NoExtra> that other files link to.
 */
#include "data/CodeTable.h"

template class CodeTable<NoExtra>;
