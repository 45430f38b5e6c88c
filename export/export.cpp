// export layer
