target_sources(kebario_core PRIVATE)
