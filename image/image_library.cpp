// The image layer: configuration image, sequence images, driving-sound table.
