// placeholder so the library has a source until the first subsystem lands
