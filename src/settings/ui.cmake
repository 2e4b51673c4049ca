target_sources(kebario_ui PRIVATE)
