// placeholder removed once adapters land
